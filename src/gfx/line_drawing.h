// SPDX-License-Identifier: MIT
// Straight lines of one colour: shallow lines round the minor coordinate to
// nearest, steep lines truncate it.
#pragma once

#include <cstdint>

#include "gfx/screen.h"

namespace tw {

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, Screen& target);

}  // namespace tw
