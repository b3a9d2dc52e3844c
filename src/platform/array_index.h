// SPDX-License-Identifier: MIT
// Indices into the fixed arrays: the system counts in signed machine words,
// the arrays in sizes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

[[gnu::always_inline]] constexpr std::size_t At(int32_t i) {
  return static_cast<std::size_t>(i);
}

}  // namespace tw
