// SPDX-License-Identifier: MIT
// The 320 x 200 pictures of byte-sized palette indices and the pixel
// operations on them. Writes are clipped per coordinate; reads test only the
// linear offset, so a column off either side reaches into the next row.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/writer_marks.h"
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

// Which of the program's screens this is; kCount for any other.
[[gnu::always_inline]] inline MarkedScreen WhichScreen(const Screen& screen) {
  if (&screen == screens.scene_buffer) return MarkedScreen::kScene;
  if (&screen == screens.display) return MarkedScreen::kDisplay;
  if (&screen == screens.image_buffer) return MarkedScreen::kImage;
  return MarkedScreen::kCount;
}

// Bytes first..first + count - 1 of the screen are marked as written
// (gfx/writer_marks.h).
inline void MarkBytes(const Screen& screen, std::size_t first, std::size_t count) {
  MarkBytes(WhichScreen(screen), first, count);
}

// Marks only a byte it changed: the cursor's marker and the palette strips
// write most pixels again with what they hold.
inline void PutPixel(int16_t x, int16_t y, uint8_t colour, Screen& screen) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  const auto offset = static_cast<std::size_t>(x + kScreenWidth * y);
  if (screen[offset] == colour) return;
  screen[offset] = colour;
  const MarkedScreen which = WhichScreen(screen);
  if (which != MarkedScreen::kCount) MarkChunkOf(which, offset);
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
