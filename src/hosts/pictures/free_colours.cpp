// SPDX-License-Identifier: MIT
#include "hosts/pictures/free_colours.h"

#include <algorithm>
#include <cstdlib>

namespace tw::hosts {

namespace {

// Finds the centre colour of free space from a table of pixel counts, one per colour key.
// MostCommonColour takes the largest single count, while DensestColour weighs each colour present
// by the pixels in the box around it. For that, CornerSums builds a three-dimensional running sum
// once, and PixelsNear reads any box's total from it by adding and subtracting corners.
constexpr int kSide = 64;
// One more than the side, so that index 0 means "nothing below"; those entries stay zero and spare
// the sums a special case at the edges.
constexpr int kCorners = kSide + 1;

std::size_t Corner(int red, int green, int blue) {
  return static_cast<std::size_t>((red * kCorners + green) * kCorners + blue);
}

// Over a megabyte, made once per thread rather than once per picture: a
// fresh one is mapped and faulted in page by page each time.
std::vector<uint32_t>& SumsTable() {
  thread_local std::vector<uint32_t> table(static_cast<std::size_t>(kCorners) * kCorners *
                                           kCorners);
  return table;
}

}  // namespace

bool WithinTolerance(const Colour6& a, const Colour6& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::optional<uint32_t> MostCommonColour(const ColourTally& tally) {
  const auto most = std::max_element(tally.pixels.begin(), tally.pixels.end());
  if (most == tally.pixels.end()) return std::nullopt;
  return tally.keys[static_cast<std::size_t>(most - tally.pixels.begin())];
}

// sums_[Corner(r, g, b)]: the pixels of every colour below (r, g, b) in all
// three components, so that a box's pixels take eight look-ups.
NearbyPixels::NearbyPixels(const ColourTally& tally) : sums_(SumsTable()) {
  std::fill(sums_.begin(), sums_.end(), 0u);
  for (std::size_t i = 0; i < tally.keys.size(); ++i) {
    const Colour6 c = ColourOf(tally.keys[i]);
    sums_[Corner(c.red + 1, c.green + 1, c.blue + 1)] = tally.pixels[i];
  }
  // Running sums along blue, then green, within each red plane, then the
  // finished plane below added: one sweep, each step over contiguous entries
  // (this runs on all 65^3 corners, whatever the picture). Row and plane 0
  // stay 0, and no sum exceeds the pixels.
  constexpr std::size_t kRow = kCorners;
  constexpr std::size_t kPlane = kRow * kCorners;
  uint32_t* const sums = sums_.data();
  for (std::size_t r = 1; r <= kSide; ++r) {
    uint32_t* const plane = sums + r * kPlane;
    for (std::size_t g = 1; g <= kSide; ++g) {
      uint32_t* const row = plane + g * kRow;
      for (std::size_t b = 1; b <= kSide; ++b) row[b] += row[b - 1];
      const uint32_t* const above = row - kRow;
      for (std::size_t b = 1; b <= kSide; ++b) row[b] += above[b];
    }
    const uint32_t* const below = plane - kPlane;
    for (std::size_t i = kRow; i < kPlane; ++i) plane[i] += below[i];
  }
}

uint32_t NearbyPixels::Near(const Colour6& c, int tolerance) const {
  const auto low = [&](uint8_t v) { return std::max(0, v - tolerance); };
  const auto high = [&](uint8_t v) { return std::min(kSide, v + tolerance + 1); };
  const int r0 = low(c.red), r1 = high(c.red);
  const int g0 = low(c.green), g1 = high(c.green);
  const int b0 = low(c.blue), b1 = high(c.blue);
  // Unsigned wrap-around cancels out: the true sum is never negative.
  return sums_[Corner(r1, g1, b1)] - sums_[Corner(r0, g1, b1)] - sums_[Corner(r1, g0, b1)] -
         sums_[Corner(r1, g1, b0)] + sums_[Corner(r0, g0, b1)] + sums_[Corner(r0, g1, b0)] +
         sums_[Corner(r1, g0, b0)] - sums_[Corner(r0, g0, b0)];
}

std::optional<uint32_t> DensestColour(const ColourTally& tally, const NearbyPixels& nearby,
                                      int tolerance) {
  std::optional<std::size_t> best;
  uint32_t best_near = 0;
  for (std::size_t i = 0; i < tally.keys.size(); ++i) {
    const uint32_t near = nearby.Near(ColourOf(tally.keys[i]), tolerance);
    if (!best || near > best_near || (near == best_near && tally.pixels[i] > tally.pixels[*best])) {
      best = i;
      best_near = near;
    }
  }
  if (!best) return std::nullopt;
  return tally.keys[*best];
}

}  // namespace tw::hosts
