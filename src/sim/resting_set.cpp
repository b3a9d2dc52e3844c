// SPDX-License-Identifier: MIT
#include "sim/resting_set.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_compare.h"
#include "sim/change_marks.h"

namespace tw {

RestingSet resting_set;

namespace {

// Calls changed(index, was, now) for each element of `now` that differs from
// `seen`, and brings `seen` up to date, on elements first..last - 1.
template <typename T, typename Changed>
void ForEachChangeIn(const T* now, T* seen, std::size_t first, std::size_t last, Changed changed) {
  for (std::size_t k = first; k < last; ++k) {
    if (now[k] == seen[k]) continue;
    changed(k, seen[k], now[k]);
    seen[k] = now[k];
  }
}

// The same on elements first..last - 1, which a writer marked: nearly always
// nothing changed there (a writer put back what was there, as the cursor
// does), so the run is compared whole first, and only if it differs looked
// at by blocks and elements.
template <typename T, typename Changed>
void ForEachChange(const T* now, T* seen, std::size_t first, std::size_t last, Changed changed) {
  constexpr std::size_t kPerBlock = kCompareBlock / sizeof(T);
  if (first >= last ||
      !BytesDiffer(reinterpret_cast<const uint8_t*>(now + first),
                   reinterpret_cast<const uint8_t*>(seen + first), (last - first) * sizeof(T))) {
    return;
  }
  for (; first + kPerBlock <= last; first += kPerBlock) {
    if (BlocksDiffer(reinterpret_cast<const uint8_t*>(now + first),
                     reinterpret_cast<const uint8_t*>(seen + first))) {
      ForEachChangeIn(now, seen, first, first + kPerBlock, changed);
    }
  }
  ForEachChangeIn(now, seen, first, last, changed);
}

// The same on the chunks of a screen its writers marked for the set.
template <typename Changed>
void ForEachMarkedChange(MarkedScreen screen, const uint8_t* now, uint8_t* seen, Changed changed) {
  ForEachMarkedRun(
      MarksOf(MarkReader::kRestingSet, screen),
      [&](std::size_t first, std::size_t last) { ForEachChange(now, seen, first, last, changed); });
}

bool BuiltFor(const RestingSet& set, const StepState& c) {
  return set.built && set.scene == c.scene && set.display == c.display &&
         set.particle_count == c.particle_count && set.color_on_hit == c.color_on_hit &&
         set.mark_first_hundred == c.mark_first_hundred && set.smooth_view == c.smooth_view;
}

bool IsDue(const RestingSet& set, std::size_t i) {
  return (set.due[i / 64] >> (i % 64) & 1u) != 0;
}

// The entry of the pixel a resting particle was seen on.
std::size_t RestingEntry(int16_t x, int16_t y) {
  return static_cast<std::size_t>(x + kScreenWidth * y) + kRestingMargin;
}

void Build(RestingSet& set, const StepState& c) {
  set.built = true;
  set.scene = c.scene;
  set.display = c.display;
  set.particle_count = c.particle_count;
  set.color_on_hit = c.color_on_hit;
  set.mark_first_hundred = c.mark_first_hundred;
  set.smooth_view = c.smooth_view;
  std::memcpy(set.scene_seen.data(), c.scene, kScreenBytes);
  if (!c.smooth_view) std::memcpy(set.display_seen.data(), c.display, kScreenBytes);
  const auto live = static_cast<std::size_t>(std::max<int16_t>(c.particle_count, 0));
  std::copy_n(c.particle_x, live + 1, set.x_seen.begin());
  std::copy_n(c.particle_y, live + 1, set.y_seen.begin());
  set.has_resting.fill(0);
  set.due.fill(0);
  ClearAllMarksOf(MarkReader::kRestingSet);
  for (std::size_t i = 1; i <= live; ++i) MarkDue(set, static_cast<int32_t>(i));
}

// A resting particle whose position was written from outside is due, with
// the others on its pixel. The columns are compared first; a particle whose
// row alone changed is found at its column as it still is.
void CatchUpPositions(RestingSet& set, const StepState& c) {
  const MarkedParticles marked = PositionsMarkedFor(MarkReader::kRestingSet);
  const auto live = static_cast<std::size_t>(std::max<int16_t>(c.particle_count, 0)) + 1;
  if (marked.first > marked.last) return;
  const auto first = static_cast<std::size_t>(std::max(marked.first, 0));
  const std::size_t last = std::min(static_cast<std::size_t>(marked.last) + 1, live);
  ForEachChange(c.particle_x, set.x_seen.data(), first, last,
                [&set](std::size_t i, int16_t was, int16_t) {
                  if (i != 0 && !IsDue(set, i)) WakeOn(set, RestingEntry(was, set.y_seen[i]));
                });
  ForEachChange(c.particle_y, set.y_seen.data(), first, last,
                [&set](std::size_t i, int16_t was, int16_t) {
                  if (i != 0 && !IsDue(set, i)) WakeOn(set, RestingEntry(set.x_seen[i], was));
                });
}

// Only what the writers marked since the set last looked.
void CatchUp(RestingSet& set, const StepState& c) {
  ForEachMarkedChange(
      MarkedScreen::kScene, c.scene, set.scene_seen.data(),
      [&set](std::size_t pixel, uint8_t was, uint8_t now) { WakeAround(set, pixel, was, now); });
  if (!c.smooth_view) {
    ForEachMarkedChange(
        MarkedScreen::kDisplay, c.display, set.display_seen.data(),
        [&set](std::size_t pixel, uint8_t, uint8_t) { WakeOn(set, pixel + kRestingMargin); });
  }
  CatchUpPositions(set, c);
  ClearAllMarksOf(MarkReader::kRestingSet);
}

}  // namespace

bool PrepareRestingSet(RestingSet& set, const StepState& c) {
  if (BuiltFor(set, c)) {
    CatchUp(set, c);
    return false;
  }
  Build(set, c);
  return true;
}

void FinishRestingPass() {
  ClearAllMarksOf(MarkReader::kRestingSet);
}

void ForgetRestingSet(RestingSet& set) {
  set.built = false;
}

}  // namespace tw
