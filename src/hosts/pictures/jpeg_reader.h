// SPDX-License-Identifier: MIT
// A JPEG file as RGBA pixels, through libjpeg-turbo: colour and grey
// pictures, baseline and progressive; every pixel opaque.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

struct JpegRead {
  RgbaPicture picture;
  std::string error;  // empty when the picture was read
};

bool LooksLikeJpeg(std::span<const uint8_t> bytes);

// Pictures beyond the largest the import takes are refused, with their size
// in the message, before their pixels are decoded.
JpegRead ReadJpeg(std::span<const uint8_t> bytes);

}  // namespace tw::hosts
