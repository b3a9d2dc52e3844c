// SPDX-License-Identifier: MIT
// A JPEG file as RGBA pixels, through libjpeg-turbo: colour, grey and
// CMYK pictures, baseline and progressive; every pixel opaque. A file cut
// short, or one of more scans than a picture needs, is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

struct JpegRead {
  RgbaPicture picture;  // as stored, not yet turned
  int orientation = 1;  // Exif's, 1 to 8
  std::string error;    // empty when the picture was read
};

bool LooksLikeJpeg(std::span<const uint8_t> bytes);

// Pictures beyond the largest the import takes are refused, with their size
// in the message, before their pixels are decoded.
JpegRead ReadJpeg(std::span<const uint8_t> bytes);

}  // namespace tw::hosts
