// SPDX-License-Identifier: MIT
#include "hosts/common/marker_ring.h"

#include <algorithm>

namespace tw::hosts {

std::size_t RingAround(int centre_x, int centre_y, int radius, RingPoints& points) {
  radius = std::clamp(radius, 1, kLargestRing);
  std::size_t count = 0;
  const auto put = [&](int dx, int dy) {
    if (count < points.size()) points[count++] = {centre_x + dx, centre_y + dy};
  };
  // One octant from the top, mirrored into the other seven; the points on
  // the axes and the diagonals would be doubled, so they are put once.
  int x = 0;
  int y = radius;
  int decision = 1 - radius;
  while (x <= y) {
    if (x == 0) {
      put(0, y), put(0, -y), put(y, 0), put(-y, 0);
    } else if (x == y) {
      put(x, y), put(-x, y), put(x, -y), put(-x, -y);
    } else {
      put(x, y), put(-x, y), put(x, -y), put(-x, -y);
      put(y, x), put(-y, x), put(y, -x), put(-y, -x);
    }
    ++x;
    if (decision < 0) {
      decision += 2 * x + 1;
    } else {
      --y;
      decision += 2 * (x - y) + 1;
    }
  }
  return count;
}

}  // namespace tw::hosts
