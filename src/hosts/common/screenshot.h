// SPDX-License-Identifier: MIT
// The picture as the window shows it, for a screenshot: in the window's
// shape, every picture pixel scaled up four times with the window's own
// nearest-neighbour sampling (1280 x 960 at 4:3, 1280 x 800 with square
// pixels), each colour taken from the palette registers.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

inline constexpr int kScreenshotScale = 4;

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // red, green, blue per pixel, row-major
};

RgbPicture Screenshot(const uint8_t* frame_buffer, const uint8_t* palette_registers, Aspect aspect);

}  // namespace tw::hosts
