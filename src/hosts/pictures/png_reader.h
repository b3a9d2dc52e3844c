// SPDX-License-Identifier: MIT
// Any PNG libpng reads, as a picture to make a scene of: a palette picture
// keeps its indices and palette; every other kind (grey or colour, with or
// without alpha, 1 to 16 bits) becomes 8-bit red, green, blue and alpha, of
// 16 bits the high 8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::hosts {

struct Rgba {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct PngPicture {
  int width = 0;
  int height = 0;
  bool indexed = false;
  // Row-major, top row first: one palette index per pixel when indexed,
  // otherwise four bytes (red, green, blue, alpha) per pixel.
  std::vector<uint8_t> pixels;
  std::vector<Rgba> palette;  // indexed only; alpha from the tRNS chunk
  int orientation = 1;        // Exif's, from an eXIf chunk before the pixels; 1 to 8
};

struct PngRead {
  PngPicture picture;
  std::string error;  // empty when the picture was read
};

// Pictures beyond the largest the import takes, or wider or higher than the
// limits, are refused, with their size in the message, before their pixels
// are decoded.
PngRead ReadPng(std::span<const uint8_t> bytes, int max_width, int max_height);

}  // namespace tw::hosts
