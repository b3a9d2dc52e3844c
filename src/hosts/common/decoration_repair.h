// SPDX-License-Identifier: MIT
// What the window draws over the picture (labels, the marker's ring) must
// lie on fresh picture each time it is drawn, or a translucent label would
// be blended over itself. A window that draws only the parts of the picture
// that changed finds here where to draw the picture again, and then what is
// over it, whole.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

// Where things are drawn over the picture, in the window's coordinates.
struct DecorationRects {
  static constexpr std::size_t kMost = 4;
  std::array<Rect, kMost> rects{};
  std::size_t count = 0;

  // An empty rectangle is left out; past the most, the last one grows.
  void Add(const Rect& rect);
  std::span<const Rect> all() const { return {rects.data(), count}; }
  friend bool operator==(const DecorationRects& a, const DecorationRects& b);
};

// The parts of the window to draw the picture (and the bars) into again
// before the decorations are drawn: where they were and where they go, cut
// to `bounds`, when they changed, moved, or the picture drawn this time
// (`drawn`) meets them; none when they can stay as they are.
struct Repair {
  std::array<Rect, 2 * DecorationRects::kMost> rects{};
  std::size_t count = 0;
  std::span<const Rect> all() const { return {rects.data(), count}; }
};
Repair RepairUnder(const DecorationRects& before, const DecorationRects& now,
                   std::span<const Rect> drawn, bool changed, const Rect& bounds);

}  // namespace tw::hosts
