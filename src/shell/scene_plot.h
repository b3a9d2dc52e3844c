// Drawing into the scene: Plot keeps the display equal to the scene buffer
// pixel by pixel, except in the smoothed view, which rebuilds the display.
#pragma once

#include <cstdint>

#include "gfx/screen.h"
#include "shell/run_settings.h"

namespace tw {

inline void Plot(int16_t x, int16_t y, uint8_t colour) {
  PutPixel(x, y, colour, *screens.scene_buffer);
  if (!settings.smooth_view) PutPixel(x, y, colour, *screens.display);
}

// Copies last_screen, the scene buffer during the run, to the display.
void ShowScene();

}  // namespace tw
