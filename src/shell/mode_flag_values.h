// SPDX-License-Identifier: MIT
// The system's value of each mode flag of platform/mode_flags.h, the one
// place that knows where each lives: the view the hosts get and the page's
// command bar read them through it. A switch is 0 or 1.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mode_flags.h"

namespace tw {

int32_t ModeFlagValue(ModeFlag flag);

// Every flag's value, by ModeFlag.
std::array<int32_t, kModeFlagCount> ModeFlagValues();

}  // namespace tw
