// SPDX-License-Identifier: MIT
// Animated GIFs as a viewer shows them, decoded by giflib (a reader that is
// not ours): every picture composed onto the ones before as its disposal
// method says.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::testing {

struct GifPictureShown {
  std::vector<uint8_t> rgb;  // the whole screen after this picture: red, green, blue
  int delay = 0;             // centiseconds
  int left = 0;              // the rectangle the picture stored
  int top = 0;
  int width = 0;
  int height = 0;
  bool own_colours = false;  // a local colour table
};

struct GifShown {
  int width = 0;
  int height = 0;
  int loops = -1;  // the NETSCAPE2.0 loop count, or -1 when there is none
  std::vector<GifPictureShown> pictures;
  std::string error;  // empty when giflib read the file
};

GifShown DecodeGif(std::span<const uint8_t> bytes);

// The picture as the runner's PNG of the display shows it: red, green, blue.
std::vector<uint8_t> PngAsRgb(std::span<const uint8_t> png, std::string& error);

}  // namespace tw::testing
