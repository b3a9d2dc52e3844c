// SPDX-License-Identifier: MIT
// How the page starts the program:  main SPEED HOLD [ARGUMENT]:  frames per
// second (0: unpaced, up to 1000) and the boundary at which the picture
// holds (0: never), then the program's own command line. The page checks
// the numbers before it passes them; one that cannot be used all the same
// takes its default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/window_settings.h"

namespace tw::hosts {

struct PageArguments {
  int frames_per_second = kOriginalFrameRate;  // 0: unpaced
  uint32_t hold_boundary = 0;                  // 0: never hold
  std::vector<std::string> command_line;       // the program's first argument, or none
};

PageArguments ReadPageArguments(int argc, const char* const* argv);

}  // namespace tw::hosts
