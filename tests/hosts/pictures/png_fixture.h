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

// Chunks few tests need.
struct PngExtras {
  // Grey or colour pictures: the one sample value (grey) or three (red,
  // green, blue) that stand for transparency, in a tRNS chunk.
  std::vector<uint16_t> colour_key;
  std::vector<uint8_t> exif;  // an eXIf chunk's bytes, before the pixels
};

std::vector<uint8_t> EncodeTestPng(const PngRecipe& recipe, const PngExtras& extras = {});
std::string AsString(const std::vector<uint8_t>& bytes);

// A one-pixel PNG whose header says it is width x height, its checksum made
// good: a picture refused, or not, by its size alone.
std::vector<uint8_t> PngHeaderSaying(int width, int height);

// An 8-bit RGBA picture whose pixel i has colour colours[i].
PngRecipe RgbaRecipe(int width, int height, const std::vector<hosts::Rgba>& colours);

}  // namespace tw::testing
