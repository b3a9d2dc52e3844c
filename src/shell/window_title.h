// SPDX-License-Identifier: MIT
// The window's title: the program, the particle count, the mode and whether
// the run is paused, e.g. "Trickleworks - 1001 particles - liquid, boil - paused".
#pragma once

#include <string>

namespace tw {

// Writes the title into title (appending; the caller clears it), so a title
// kept between frames reuses its storage.
void ComposeWindowTitle(std::string& title);

}  // namespace tw
