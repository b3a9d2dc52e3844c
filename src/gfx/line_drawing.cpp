#include "gfx/line_drawing.h"

namespace tw {

// Not built yet: the line rule.
void DrawLine(int16_t /*x1*/, int16_t /*y1*/, int16_t /*x2*/, int16_t /*y2*/, uint8_t /*colour*/,
              Screen& /*target*/) {}

}  // namespace tw
