// SPDX-License-Identifier: MIT
#include "gfx/line_drawing.h"

#include <cstdlib>
#include <utility>

namespace tw {

namespace {

// The products are wide enough that no pair of 16-bit endpoints can overflow
// them; for endpoints on the picture they equal the original 32-bit ones.
using Wide = int64_t;

// p / q rounded to nearest, exact halves away from zero; q > 0.
Wide RoundedQuotient(Wide p, Wide q) {
  const Wide magnitude = (2 * (p < 0 ? -p : p) + q) / (2 * q);
  return p < 0 ? -magnitude : magnitude;
}

// Steps along x; the row is rounded to nearest.
void DrawShallow(int32_t x1, int32_t y1, int32_t dx, int32_t dy, uint8_t colour, Screen& target) {
  for (int32_t i = 0; i <= dx; ++i) {
    const Wide row = y1 + RoundedQuotient(Wide{dy} * i, dx);
    PutPixel(static_cast<int16_t>(x1 + i), static_cast<int16_t>(row), colour, target);
  }
}

// Steps along y, up or down; the column is truncated, so it advances only
// once the exact position has reached the next whole column.
void DrawSteep(int32_t x1, int32_t y1, int32_t dx, int32_t dy, uint8_t colour, Screen& target) {
  const int32_t step = dy > 0 ? 1 : -1;
  for (int32_t i = 0; i != dy + step; i += step) {
    const Wide column = x1 + Wide{dx} * i / dy;
    PutPixel(static_cast<int16_t>(column), static_cast<int16_t>(y1 + i), colour, target);
  }
}

}  // namespace

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, Screen& target) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int32_t dx = int32_t{x2} - x1;
  const int32_t dy = int32_t{y2} - y1;
  if (dx == 0 && dy == 0) return;  // a single point draws nothing
  if (dx >= std::abs(dy)) {
    DrawShallow(x1, y1, dx, dy, colour, target);
  } else {
    DrawSteep(x1, y1, dx, dy, colour, target);
  }
}

}  // namespace tw
