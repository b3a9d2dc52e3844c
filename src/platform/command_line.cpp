// SPDX-License-Identifier: MIT
#include "platform/services.h"

namespace tw::platform {

// Cuts an overlong first argument to its leading kLongestFirstArgument bytes; an empty list and
// later arguments pass through unchanged.
std::vector<std::string> HandOverArguments(std::vector<std::string> host_arguments) {
  if (!host_arguments.empty() && host_arguments[0].size() > kLongestFirstArgument) {
    host_arguments[0].resize(kLongestFirstArgument);
  }
  return host_arguments;
}

}  // namespace tw::platform
