// SPDX-License-Identifier: MIT
// Median cut (Heckbert): the colours of a picture grouped into at most a
// given number of boxes, by splitting the box that spans the widest range
// of one component at the pixel-weighted median of that component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::hosts {

struct Colour6 {  // each component 0..63
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Colour6&, const Colour6&) = default;
};

struct WeightedColour {
  Colour6 colour;
  uint32_t pixels = 0;  // how many pixels have it; at least 1
};

struct ColourGroups {
  std::vector<uint32_t> group_of;  // for each input colour, in input order
  std::vector<Colour6> colours;    // each group's pixel-weighted mean
};

// The colours must be distinct. With no more colours than max_groups each
// is a group of its own, in input order.
ColourGroups MedianCut(std::span<const WeightedColour> colours, std::size_t max_groups);

}  // namespace tw::hosts
