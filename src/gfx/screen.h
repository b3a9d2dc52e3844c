// SPDX-License-Identifier: MIT
// The 320 x 200 pictures of byte-sized palette indices and the pixel
// operations on them. Writes are clipped per coordinate; reads test only the
// linear offset, so a column off either side reaches into the next row.
#pragma once

#include <array>
#include <cstdint>

#include "platform/picture_size.h"
#include "runtime/run_settings.h"

namespace tw {

using Screen = std::array<uint8_t, kScreenBytes>;

// What a read above the top row or below the bottom row returns: non-zero,
// so it is an obstacle, and too dark to show in the smoothed view.
inline constexpr uint8_t kOffPictureValue = 1;

struct ScreenState {
  Screen* display = nullptr;  // the frame buffer
  Screen* image_buffer = nullptr;
  Screen* scene_buffer = nullptr;
  Screen* last_screen = nullptr;  // the screen allocated most recently
  bool graphics_active = false;
};
extern ScreenState screens;

// Entering graphics registers leaving it with the run-time error stop.
void EnterGraphics();
void LeaveGraphics();

inline void PutPixel(int16_t x, int16_t y, uint8_t colour, Screen& screen) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  screen[static_cast<std::size_t>(x + kScreenWidth * y)] = colour;
}

inline uint8_t GetPixel(int16_t x, int16_t y, const Screen& screen) {
  const int32_t offset = int32_t{x} + kScreenWidth * int32_t{y};
  if (offset < 0 || offset >= kScreenBytes) return kOffPictureValue;
  return screen[static_cast<std::size_t>(offset)];
}

// Drawing into the scene: Plot keeps the display equal to the scene buffer
// pixel by pixel, except in the smoothed view, which rebuilds the display.
inline void Plot(int16_t x, int16_t y, uint8_t colour) {
  PutPixel(x, y, colour, *screens.scene_buffer);
  if (!settings.smooth_view) PutPixel(x, y, colour, *screens.display);
}

// Copies last_screen, the scene buffer during the run, to the display.
void ShowScene();

void FillScreen(Screen& screen, uint8_t colour);
void CopyScreen(const Screen& source, Screen& destination);

// A new off-screen screen, which becomes last_screen; stops the program with
// error 203 when the memory cannot be had.
Screen* AllocScreen();
// Releases last_screen.
void FreeScreen();

}  // namespace tw
