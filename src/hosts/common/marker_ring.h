// SPDX-License-Identifier: MIT
// The marker a host may draw so that the one-pixel cursor can be found: the
// points of a circle around a centre, in the coordinates of whatever it is
// drawn on.
#pragma once

#include <array>
#include <cstddef>

namespace tw::hosts {

struct RingPoint {
  int x = 0;
  int y = 0;
};

inline constexpr int kLargestRing = 64;
// Enough for a circle of the largest radius (8 octants of at most r points).
using RingPoints = std::array<RingPoint, 8 * kLargestRing>;

// The circle of this radius (1..kLargestRing, clamped) around the centre, by
// the midpoint rule; returns how many points it wrote.
std::size_t RingAround(int centre_x, int centre_y, int radius, RingPoints& points);

}  // namespace tw::hosts
