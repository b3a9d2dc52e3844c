// SPDX-License-Identifier: MIT
// Pictures as PNG: the display (320 x 200 RGB, each pixel's colour taken from
// the palette registers and widened from six to eight bits), and any picture
// of RGB pixels or of palette indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::hosts {

struct PngImage {
  int width = 0;
  int height = 0;
  // Row-major, top row first: red, green, blue per pixel, or, with a
  // palette, one index per pixel.
  const uint8_t* pixels = nullptr;
  // 256 entries of red, green, blue, six bits each (higher bits are
  // dropped, as the palette registers drop them); nullptr for RGB pixels.
  const uint8_t* palette = nullptr;
};

// The PNG file's bytes; empty when libpng could not encode the picture.
std::vector<uint8_t> EncodePng(const PngImage& image);

// All or nothing: a picture that cannot be written whole leaves the file as
// it was. Returns an empty string, or what went wrong.
std::string WriteDisplayPng(const std::string& path, const uint8_t* frame_buffer,
                            const uint8_t* palette_registers);

}  // namespace tw::hosts
