// SPDX-License-Identifier: MIT
// The smoothed view: the blocks around the particles blurred from the scene
// buffer into the image buffer, which then becomes the display.
#pragma once

namespace tw {

void RenderSmooth();
// Drops what the renders keep from one to the next (a new run, a test).
void ForgetEarlierRenders();

}  // namespace tw
