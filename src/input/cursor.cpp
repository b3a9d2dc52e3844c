// SPDX-License-Identifier: MIT
#include "input/cursor.h"

#include "gfx/line_drawing.h"
#include "gfx/screen.h"
#include "platform/services.h"
#include "platform/word16.h"

namespace tw {

CursorState cursor;

namespace {

constexpr int32_t kLastColumn = kScreenWidth - 1;
constexpr int32_t kLastRow = kScreenHeight - 1;

// The cursor and both requests as one consistent reading.
struct CursorSnapshot {
  int32_t x;
  int32_t y;
  bool draw;
  bool erase;
};

CursorSnapshot TakeSnapshot() {
  platform::DisableInterrupts();
  const CursorSnapshot snapshot{cursor.cursor_x, cursor.cursor_y, cursor.draw_pressed,
                                cursor.erase_pressed};
  platform::EnableInterrupts();
  return snapshot;
}

// The line from the marker to the new position, scene first, then display:
// the display gets it even in the smoothed view.
void StrokeFromMarker(const CursorSnapshot& to, uint8_t colour) {
  const int16_t x1 = Wrap16(cursor.prev_cursor_x);
  const int16_t y1 = Wrap16(cursor.prev_cursor_y);
  const int16_t x2 = Wrap16(to.x);
  const int16_t y2 = Wrap16(to.y);
  DrawLine(x1, y1, x2, y2, colour, *screens.scene_buffer);
  DrawLine(x1, y1, x2, y2, colour, *screens.display);
}

}  // namespace

void ClampCursor() {
  if (cursor.cursor_x > kLastColumn) cursor.cursor_x = kLastColumn;
  if (cursor.cursor_y > kLastRow) cursor.cursor_y = kLastRow;
  if (cursor.cursor_x < 0) cursor.cursor_x = 0;
  if (cursor.cursor_y < 0) cursor.cursor_y = 0;
}

// While a request is on, the marker's old pixel is not restored: the stroke
// starts there and covers it. Erasing follows drawing at every stage, so it
// wins when both are requested.
void UpdateCursor() {
  const CursorSnapshot now = TakeSnapshot();
  if (!now.draw && !now.erase) {
    Plot(Wrap16(cursor.prev_cursor_x), Wrap16(cursor.prev_cursor_y), cursor.under_cursor);
  }
  if (now.draw) StrokeFromMarker(now, kFreehandColour);
  if (now.erase) StrokeFromMarker(now, kEraseColour);
  cursor.prev_cursor_x = now.x;
  cursor.prev_cursor_y = now.y;
  const int16_t x = Wrap16(now.x);
  const int16_t y = Wrap16(now.y);
  cursor.under_cursor = GetPixel(x, y, *screens.scene_buffer);
  Plot(x, y, kMarkerColour);
  if (now.draw) Plot(x, y, kFreehandColour);
  if (now.erase) Plot(x, y, kEraseColour);
}

void SetLineStart() {
  cursor.line_start_x = Wrap16(cursor.prev_cursor_x);
  cursor.line_start_y = Wrap16(cursor.prev_cursor_y);
}

// Display first, then scene; the next line starts where this one ended, so
// successive presses draw a connected chain.
void LineToMarker() {
  const int16_t x = Wrap16(cursor.prev_cursor_x);
  const int16_t y = Wrap16(cursor.prev_cursor_y);
  DrawLine(cursor.line_start_x, cursor.line_start_y, x, y, kLineToolColour, *screens.display);
  DrawLine(cursor.line_start_x, cursor.line_start_y, x, y, kLineToolColour, *screens.scene_buffer);
  cursor.line_start_x = x;
  cursor.line_start_y = y;
}

}  // namespace tw
