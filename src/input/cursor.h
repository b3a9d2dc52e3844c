// SPDX-License-Identifier: MIT
// The cursor marker, freehand walls along the cursor's path, and the line tool.
#pragma once

#include <cstdint>

namespace tw {

struct CursorState {
  int32_t cursor_x = 0;
  int32_t cursor_y = 0;
  int32_t prev_cursor_x = 0;  // where the marker stands
  int32_t prev_cursor_y = 0;
  uint8_t under_cursor = 0;  // the scene's colour under the marker
  bool draw_pressed = false;
  bool erase_pressed = false;
  int16_t line_start_x = 0;
  int16_t line_start_y = 0;
};
extern CursorState cursor;

inline constexpr uint8_t kMarkerColour = 70;
inline constexpr uint8_t kFreehandColour = 30;
inline constexpr uint8_t kEraseColour = 0;
inline constexpr uint8_t kLineToolColour = 20;

// The cursor is a 32-bit machine word: a sum wraps rather than overflows.
constexpr int32_t AddWrapping32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Pulls the cursor back onto the picture: right, bottom, left, top, in that
// order. The caller holds the mouse interrupt off, or is the mouse handler.
void ClampCursor();

void UpdateCursor();
// Line tool: both ends are the marker as this pass's cursor step placed it.
void SetLineStart();
void LineToMarker();

}  // namespace tw
