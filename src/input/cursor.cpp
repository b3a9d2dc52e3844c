#include "input/cursor.h"

namespace tw {

CursorState cursor;

// Not built yet: the marker, freehand drawing and the line tool.
void UpdateCursor() {}
void SetLineStart() {}
void LineToMarker() {}

}  // namespace tw
