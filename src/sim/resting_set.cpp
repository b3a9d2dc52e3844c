// SPDX-License-Identifier: MIT
#include "sim/resting_set.h"

#include <algorithm>
#include <cstring>

#include "sim/byte_compare.h"

namespace tw {

RestingSet resting_set;

namespace {

constexpr std::size_t kChunk = 4096;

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

// The same on `count` elements. Nearly always nothing changed, so chunks of
// kChunk bytes are compared whole first, and only a chunk that differs is
// looked at by blocks and elements.
template <typename T, typename Changed>
void ForEachChange(const T* now, T* seen, std::size_t count, Changed changed) {
  constexpr std::size_t kPerBlock = kCompareBlock / sizeof(T);
  constexpr std::size_t kPerChunk = kChunk / sizeof(T);
  std::size_t chunk = 0;
  for (; chunk < count; chunk += kPerChunk) {
    const std::size_t end = std::min(count, chunk + kPerChunk);
    if (!BytesDiffer(reinterpret_cast<const uint8_t*>(now + chunk),
                     reinterpret_cast<const uint8_t*>(seen + chunk), (end - chunk) * sizeof(T))) {
      continue;
    }
    std::size_t first = chunk;
    for (; first + kPerBlock <= end; first += kPerBlock) {
      if (BlocksDiffer(reinterpret_cast<const uint8_t*>(now + first),
                       reinterpret_cast<const uint8_t*>(seen + first))) {
        ForEachChangeIn(now, seen, first, first + kPerBlock, changed);
      }
    }
    ForEachChangeIn(now, seen, first, end, changed);
  }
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
  for (std::size_t i = 1; i <= live; ++i) MarkDue(set, static_cast<int32_t>(i));
}

// A resting particle whose position was written from outside is due, with
// the others on its pixel. The columns are compared first; a particle whose
// row alone changed is found at its column as it still is.
void CatchUpPositions(RestingSet& set, const StepState& c) {
  const auto live = static_cast<std::size_t>(std::max<int16_t>(c.particle_count, 0)) + 1;
  ForEachChange(c.particle_x, set.x_seen.data(), live, [&set](std::size_t i, int16_t was, int16_t) {
    if (i != 0 && !IsDue(set, i)) WakeOn(set, RestingEntry(was, set.y_seen[i]));
  });
  ForEachChange(c.particle_y, set.y_seen.data(), live, [&set](std::size_t i, int16_t was, int16_t) {
    if (i != 0 && !IsDue(set, i)) WakeOn(set, RestingEntry(set.x_seen[i], was));
  });
}

void CatchUp(RestingSet& set, const StepState& c) {
  ForEachChange(
      c.scene, set.scene_seen.data(), kScreenBytes,
      [&set](std::size_t pixel, uint8_t was, uint8_t now) { WakeAround(set, pixel, was, now); });
  if (!c.smooth_view) {
    ForEachChange(
        c.display, set.display_seen.data(), kScreenBytes,
        [&set](std::size_t pixel, uint8_t, uint8_t) { WakeOn(set, pixel + kRestingMargin); });
  }
  CatchUpPositions(set, c);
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

void ForgetRestingSet(RestingSet& set) {
  set.built = false;
}

}  // namespace tw
