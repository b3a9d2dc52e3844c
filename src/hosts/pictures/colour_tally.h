// SPDX-License-Identifier: MIT
// Six-bit colour keys (red << 12 | green << 6 | blue) and the colours a
// picture's pixels have, counted in ascending key order. The work follows
// the pixels and the colours present, never all 2^18 keys.
#pragma once

#include <cstdint>
#include <span>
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

// The distinct colours, ascending by key, and the pixels of each.
struct ColourTally {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> pixels;
};

// Keys of kColourKeys and above (a transparent pixel) are no colour.
ColourTally TallyColours(std::span<const uint32_t> keys);

// For each key its place in the tally; keys not in it get tally.keys.size().
std::vector<uint32_t> PlacesInTally(std::span<const uint32_t> keys, const ColourTally& tally);

}  // namespace tw::hosts
