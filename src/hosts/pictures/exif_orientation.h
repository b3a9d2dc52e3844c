// SPDX-License-Identifier: MIT
// Exif orientation: which way a camera held the picture, read from the TIFF
// block of a JPEG's Exif segment or a PNG's eXIf chunk, and the picture
// turned and mirrored to show upright, as browsers show it.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

// The orientation tag of the block's first directory, 1 (as stored) to 8;
// 1 when there is none, it is no value from 1 to 8, or the block is cut or
// damaged.
int ExifOrientation(std::span<const uint8_t> tiff);

// The TIFF block of the first Exif segment among a JPEG's APP1 segments'
// contents, or an empty span.
std::span<const uint8_t> ExifBlockOfApp1(std::span<const uint8_t> app1);

// The picture as shown under the orientation: 2 to 4 mirror it or turn it
// half round, 5 to 8 also swap its width and height.
RgbaPicture Oriented(RgbaPicture picture, int orientation);

}  // namespace tw::hosts
