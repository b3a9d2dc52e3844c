// SPDX-License-Identifier: MIT
#include "hosts/common/marker_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace tw::hosts {
namespace {

// Checks the points RingAround writes for a circle and the count it returns, for radii from 1 up
// to the largest. The points are moved back to the centre and gathered in a set, which shows
// repeats and serves to look for gaps and for the four axis points.
TEST(MarkerRing, EveryPointLiesOnTheCircleOnceAndTheCircleIsClosed) {
  for (const int radius : {1, 2, 5, 12, 33, kLargestRing}) {
    RingPoints points{};
    const std::size_t count = RingAround(100, -20, radius, points);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < count; ++i) {
      const int dx = points[i].x - 100;
      const int dy = points[i].y + 20;
      // Allows for rounding to whole pixels: at radius 5, (4, 4) is 0.66 off and passes, while (4,
      // 5) is 1.4 off and fails.
      EXPECT_NEAR(std::hypot(dx, dy), radius, 0.75) << "radius " << radius;
      EXPECT_TRUE(seen.insert({dx, dy}).second)
          << "radius " << radius << " twice " << dx << "," << dy;
    }
    // Closed: every point has a neighbour among the others on each side,
    // so each has at least two of the eight around it.
    for (const auto& [x, y] : seen) {
      int neighbours = 0;
      for (int ny = -1; ny <= 1; ++ny)
        for (int nx = -1; nx <= 1; ++nx)
          if ((nx != 0 || ny != 0) && seen.count({x + nx, y + ny}) != 0) ++neighbours;
      // At radius 1 this is met exactly: (1, 0) touches only (0, 1) and (0, -1), both diagonally.
      EXPECT_GE(neighbours, 2) << "radius " << radius << " at " << x << "," << y;
    }
    for (const auto& axis : {std::pair{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius}}) {
      EXPECT_EQ(seen.count(axis), 1u) << "radius " << radius;
    }
  }
}

TEST(MarkerRing, RadiiOutsideTheRangeAreClamped) {
  RingPoints points{};
  const std::size_t largest = RingAround(0, 0, 10 * kLargestRing, points);
  ASSERT_GT(largest, 0u);
  ASSERT_LE(largest, points.size());
  // Whole-number squares compare exactly. Unclamped, the result would be about a hundred times as
  // large.
  EXPECT_EQ(points[0].x * points[0].x + points[0].y * points[0].y, kLargestRing * kLargestRing);
  const std::size_t smallest = RingAround(0, 0, -3, points);
  EXPECT_EQ(smallest, 4u);  // radius 1: the four neighbours
}

}  // namespace
}  // namespace tw::hosts
