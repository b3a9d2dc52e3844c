// SPDX-License-Identifier: MIT
// Nearest-neighbour scaling of the 320 x 200 indexed picture into 32-bit
// pixels, for windows drawn without a GPU. Each target pixel shows the
// picture pixel the pointer would find there (PixelUnder), so what the user
// points at is what is drawn.
#pragma once

#include <array>
#include <cstdint>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

using PixelColours = std::array<uint32_t, 256>;

// Writes the picture into `area` of a target whose rows are `pitch` pixels
// apart; the target must hold the whole area.
void ScalePicture(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                  uint32_t* target, int pitch);

// Picture rows first_row..last_row, columns first_column..last_column.
struct PicturePart {
  int first_row = 0;
  int last_row = kScreenHeight - 1;
  int first_column = 0;
  int last_column = kScreenWidth - 1;
};

// The same for a part of the picture only: it writes the target pixels that
// show the part, and returns where they are (in the target's coordinates,
// empty when no target pixel shows the part).
Rect ScalePicturePart(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                      uint32_t* target, int pitch, const PicturePart& part);

}  // namespace tw::hosts
