// SPDX-License-Identifier: MIT
// Which colours of a picture are free space: the colours within a tolerance
// of a centre colour, and how the centre is found. Colours are six-bit keys
// (red << 12 | green << 6 | blue), counted over the picture's opaque pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/pictures/median_cut.h"

namespace tw::hosts {

inline constexpr uint32_t kColourKeys = 1u << 18;  // every six-bit colour

constexpr uint32_t KeyOf(const Colour6& c) {
  return uint32_t{c.red} << 12 | uint32_t{c.green} << 6 | c.blue;
}

constexpr Colour6 ColourOf(uint32_t key) {
  return {static_cast<uint8_t>(key >> 12), static_cast<uint8_t>(key >> 6 & 63),
          static_cast<uint8_t>(key & 63)};
}

// Within the tolerance: no component differs by more than it.
bool WithinTolerance(const Colour6& a, const Colour6& b, int tolerance);

// The colour of most pixels; ties go to the lowest key. None without pixels.
std::optional<uint32_t> MostCommonColour(const std::vector<uint32_t>& counts);

// The picture's colour with the most pixels within the tolerance of it (ties:
// more pixels of its own, then the lowest key): the most common colour when
// colours that close count as one, which a photo's many shades need.
std::optional<uint32_t> DensestColour(const std::vector<uint32_t>& counts, int tolerance);

}  // namespace tw::hosts
