// SPDX-License-Identifier: MIT
// The raw background image: an 800-byte header carrying the palette, then rows
// of 320 palette indices.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/screen.h"

namespace tw {

struct Bitmap {
  int16_t width = 0;
  int16_t height = 0;
  const uint8_t* pixels = nullptr;  // width x height bytes, row-major
};

void LoadImageFile(const std::string& name, int16_t width, int16_t height, Screen& screen);
void PutBitmap(int16_t x, int16_t y, Screen& screen, const Bitmap& bitmap);

}  // namespace tw
