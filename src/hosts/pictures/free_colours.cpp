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

// sums[Corner(r, g, b)]: the pixels of every colour below (r, g, b) in all
// three components, so that a box's pixels take eight look-ups.
std::vector<uint32_t> CornerSums(const std::vector<uint32_t>& counts) {
  std::vector<uint32_t> sums(static_cast<std::size_t>(kCorners) * kCorners * kCorners);
  for (int r = 1; r <= kSide; ++r) {
    for (int g = 1; g <= kSide; ++g) {
      for (int b = 1; b <= kSide; ++b) {
        // Unsigned wrap-around cancels out: the true sum is never negative.
        sums[Corner(r, g, b)] =
            counts[KeyOf({static_cast<uint8_t>(r - 1), static_cast<uint8_t>(g - 1),
                          static_cast<uint8_t>(b - 1)})] +
            sums[Corner(r - 1, g, b)] + sums[Corner(r, g - 1, b)] + sums[Corner(r, g, b - 1)] -
            sums[Corner(r - 1, g - 1, b)] - sums[Corner(r - 1, g, b - 1)] -
            sums[Corner(r, g - 1, b - 1)] + sums[Corner(r - 1, g - 1, b - 1)];
      }
    }
  }
  return sums;
}

// The box runs from the low corner up to but not including the high one. With tolerance 2, a
// component of 10 gives corners 8 and 13, covering 8 to 12; a component of 62 is clamped to 60 and
// 64, covering 60 to 63.
uint32_t PixelsNear(const std::vector<uint32_t>& sums, const Colour6& c, int tolerance) {
  const auto low = [&](uint8_t v) { return std::max(0, v - tolerance); };
  const auto high = [&](uint8_t v) { return std::min(kSide, v + tolerance + 1); };
  const int r0 = low(c.red), r1 = high(c.red);
  const int g0 = low(c.green), g1 = high(c.green);
  const int b0 = low(c.blue), b1 = high(c.blue);
  return sums[Corner(r1, g1, b1)] - sums[Corner(r0, g1, b1)] - sums[Corner(r1, g0, b1)] -
         sums[Corner(r1, g1, b0)] + sums[Corner(r0, g0, b1)] + sums[Corner(r0, g1, b0)] +
         sums[Corner(r1, g0, b0)] - sums[Corner(r0, g0, b0)];
}

}  // namespace

bool WithinTolerance(const Colour6& a, const Colour6& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::optional<uint32_t> MostCommonColour(const std::vector<uint32_t>& counts) {
  const auto most = std::max_element(counts.begin(), counts.end());
  // A table of zeros still has a largest element, so the count itself must be tested to notice a
  // picture without pixels.
  if (most == counts.end() || *most == 0) return std::nullopt;
  return static_cast<uint32_t>(most - counts.begin());
}

// Every key is looked up, so counts must hold kColourKeys entries.
std::optional<uint32_t> DensestColour(const std::vector<uint32_t>& counts, int tolerance) {
  const std::vector<uint32_t> sums = CornerSums(counts);
  std::optional<uint32_t> best;
  uint32_t best_near = 0;
  for (uint32_t key = 0; key < kColourKeys; ++key) {
    // A colour the picture lacks cannot be the centre, even if many pixels lie around it.
    if (counts[key] == 0) continue;
    const uint32_t near = PixelsNear(sums, ColourOf(key), tolerance);
    // Both comparisons are strict and keys rise, so on a full tie the lower key found earlier
    // stays.
    if (!best || near > best_near || (near == best_near && counts[key] > counts[*best])) {
      best = key;
      best_near = near;
    }
  }
  return best;
}

}  // namespace tw::hosts
