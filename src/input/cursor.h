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

void UpdateCursor();
void SetLineStart();
void LineToMarker();

}  // namespace tw
