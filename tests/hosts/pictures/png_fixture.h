// SPDX-License-Identifier: MIT
// Small PNG files of every kind libpng writes, made in the test, for the
// reader and the import to take in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/pictures/png_reader.h"

namespace tw::testing {

struct PngRecipe {
  int width = 0;
  int height = 0;
  int colour_type = 0;  // PNG_COLOR_TYPE_...
  int bit_depth = 8;
  bool interlaced = false;
  // Samples of each row, left to right, channel after channel, each within
  // the bit depth (palette indices for palette pictures).
  std::vector<uint16_t> samples;
  std::vector<hosts::Rgba> palette;  // palette pictures; alpha below 255 goes to tRNS
};

std::vector<uint8_t> EncodeTestPng(const PngRecipe& recipe);
std::string AsString(const std::vector<uint8_t>& bytes);

// An 8-bit RGBA picture whose pixel i has colour colours[i].
PngRecipe RgbaRecipe(int width, int height, const std::vector<hosts::Rgba>& colours);

}  // namespace tw::testing
