// SPDX-License-Identifier: MIT
// An environment for the tests of what the window host reads from it.
#pragma once

#include <map>
#include <string>

#include "hosts/common/window_settings.h"

namespace tw::hosts {

// A lookup over these variables; the map must outlive it.
inline EnvironmentLookup LookupIn(const std::map<std::string, std::string>& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

}  // namespace tw::hosts
