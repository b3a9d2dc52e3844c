// SPDX-License-Identifier: MIT
// A picture as eight-bit red, green, blue and alpha, row-major, top row
// first: what every picture file is decoded into, natively and on the page,
// before it is made into a scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::hosts {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 * width * height bytes
};

// The largest picture any reader decodes or the import takes: 16 million
// pixels, at most 16384 on a side. Beyond that the pixels alone would not
// fit the page's memory.
inline constexpr int kLargestPictureSide = 16384;
inline constexpr int64_t kLargestPicturePixels = int64_t{16} << 20;

constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kLargestPictureSide &&
         height <= kLargestPictureSide && width * height <= kLargestPicturePixels;
}

// Why a picture of this size is refused, the same for every kind of file.
inline std::string PictureSizeRefusal(int64_t width, int64_t height) {
  return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels; a scene is made from at most " + std::to_string(kLargestPictureSide) +
         " on a side and " + std::to_string(kLargestPicturePixels) + " in all";
}

}  // namespace tw::hosts
