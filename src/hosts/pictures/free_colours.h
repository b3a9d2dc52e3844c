// SPDX-License-Identifier: MIT
// Which colours of a picture are free space: the colours within a tolerance
// of a centre colour, and how the centre is found. Colours are six-bit keys,
// counted over the picture's opaque pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/pictures/colour_tally.h"
#include "hosts/pictures/median_cut.h"

namespace tw::hosts {

// Within the tolerance: no component differs by more than it.
bool WithinTolerance(const Colour6& a, const Colour6& b, int tolerance);

// The colour of most pixels; ties go to the lowest key. None without pixels.
std::optional<uint32_t> MostCommonColour(const ColourTally& tally);

// The pixels of a tally within a tolerance of any colour: built once per
// picture, whatever tolerances are tried. Its table is the thread's own and
// reused, so at most one lives on a thread at a time.
class NearbyPixels {
 public:
  explicit NearbyPixels(const ColourTally& tally);
  NearbyPixels(const NearbyPixels&) = delete;
  NearbyPixels& operator=(const NearbyPixels&) = delete;
  uint32_t Near(const Colour6& c, int tolerance) const;

 private:
  std::vector<uint32_t>& sums_;
};

// The picture's colour with the most pixels within the tolerance of it (ties:
// more pixels of its own, then the lowest key): the most common colour when
// colours that close count as one, which a photo's many shades need.
std::optional<uint32_t> DensestColour(const ColourTally& tally, const NearbyPixels& nearby,
                                      int tolerance);

}  // namespace tw::hosts
