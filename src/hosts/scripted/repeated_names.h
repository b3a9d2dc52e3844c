// SPDX-License-Identifier: MIT
// The first name in a list that repeats an earlier one, found in time that
// grows with the list, not with its square: a script may carry millions of
// file lines, each of whose names must differ from all the others.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/services.h"

namespace tw::hosts {

struct RepeatedName {
  std::size_t first = 0;   // where the name is first
  std::size_t second = 0;  // where it comes again: the earliest such place
};

// Nothing when every file's name differs from the others'.
std::optional<RepeatedName> FirstRepeatedName(std::span<const platform::ProvidedFile> files);

}  // namespace tw::hosts
