// SPDX-License-Identifier: MIT
// Where the background and the palette come from, decided at start-up.
#pragma once

#include <string>

namespace tw {

// The palette file a run without a background looks for in the current folder.
inline constexpr const char* kPaletteFileName = "aa.col";

struct StartupNames {
  std::string background_name;  // empty: draw a frame
  std::string palette_name;     // "aa.col" or empty
};
extern StartupNames startup_names;

}  // namespace tw
