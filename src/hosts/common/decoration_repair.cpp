// SPDX-License-Identifier: MIT
#include "hosts/common/decoration_repair.h"

#include <algorithm>

namespace tw::hosts {

void DecorationRects::Add(const Rect& rect) {
  if (IsEmpty(rect)) return;
  // The count stops at kMost: a fifth rectangle is merged into rects[3], so rects and the span
  // from all() keep their bounds.
  if (count == kMost) {
    rects[kMost - 1] = Union(rects[kMost - 1], rect);  // still covered
    return;
  }
  rects[count++] = rect;
}

// Only the slots in use are compared, and in order: the same rectangles added in another order
// count as a change and cause a repair.
bool operator==(const DecorationRects& a, const DecorationRects& b) {
  return std::equal(a.all().begin(), a.all().end(), b.all().begin(), b.all().end());
}

Repair RepairUnder(const DecorationRects& before, const DecorationRects& now,
                   std::span<const Rect> drawn, bool changed, const Rect& bounds) {
  bool needed = changed || !(before == now);
  for (const Rect& band : drawn) {
    for (const Rect& decoration : before.all()) {
      needed = needed || !IsEmpty(Intersection(band, decoration));
    }
  }
  Repair repair;
  if (!needed) return repair;
  for (const DecorationRects* rects : {&before, &now}) {
    for (const Rect& decoration : rects->all()) {
      const Rect cut = Intersection(decoration, bounds);
      // Needs no check for room: two lists of at most four rectangles each fit the eight slots.
      if (!IsEmpty(cut)) repair.rects[repair.count++] = cut;
    }
  }
  return repair;
}

}  // namespace tw::hosts
