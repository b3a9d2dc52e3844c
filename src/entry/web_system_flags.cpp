// SPDX-License-Identifier: MIT
// The system's own mode flags, read by the page after each frame so that its
// command bar shows what the system holds, not what the page thinks it pressed.
#include <emscripten.h>

#include <cstdint>

#include "shell/mode_flag_values.h"

// One slot a flag, in the order of the rows of platform/mode_flags.h, which
// name them as web/command_bar.js does; a switch is 0 or 1.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_system_flags(int32_t* slots) {
  for (const tw::ModeFlagRow& row : tw::kModeFlags) {
    slots[tw::IndexOf(row.flag)] = tw::ModeFlagValue(row.flag);
  }
}
