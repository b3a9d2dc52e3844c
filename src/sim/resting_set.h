// SPDX-License-Identifier: MIT
// The particles of the plain liquid pass that are at rest, so that a pass
// can leave them out. A particle at rest (LiquidMove::rests) does the same
// next pass, changing nothing, as long as nothing it reads or drew changes:
// the scene's pixels it reads (its own, left, right and the three below),
// its display pixel, its position, and the colour rules (the mode flags and
// the particle count). The set notices every such change by comparing with
// what it saw: the pass tells it each pixel it draws, and at the start of a
// pass it compares with its own copies what the writers in between (the
// cursor, lines, the command keys, a test) marked (gfx/writer_marks.h,
// sim/change_marks.h). A change wakes the particles
// resting on and next to the pixel: they are visited again, in the same pass
// if their turn has not come yet.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "gfx/writer_marks.h"
#include "sim/liquid_step.h"
#include "sim/particle_store.h"
#include "sim/step_state.h"

namespace tw {

inline constexpr std::size_t kParticleWords = (kParticleCapacity + 1 + 63) / 64;
// Room around the picture in the per-pixel lists, so that the neighbours of
// any pixel have an entry.
inline constexpr std::size_t kRestingMargin = kScreenWidth + 1;
inline constexpr std::size_t kRestingPixels = kScreenBytes + 2 * kRestingMargin;

struct RestingSet {
  // Bit i: particle i is visited in the next pass; a live particle without
  // its bit is at rest.
  std::array<uint64_t, kParticleWords> due{};
  // Per pixel, at offset + kRestingMargin: whether particles rest there (a
  // bitmap small enough to stay in the nearest cache, since most pixels a
  // pass asks about have none), the last to come to rest there, and from it
  // through next_resting the others.
  std::array<uint8_t, kRestingPixels / 8 + 2> has_resting{};
  std::array<uint16_t, kRestingPixels> resting_on{};
  std::array<uint16_t, kParticleCapacity + 1> next_resting{};
  // The scene, display and positions as the set last saw them: between two
  // particles of a pass, equal to them.
  Screen scene_seen{};
  Screen display_seen{};
  std::array<int16_t, kParticleCapacity + 1> x_seen{};
  std::array<int16_t, kParticleCapacity + 1> y_seen{};
  // What it was built for; a pass for anything else builds it again.
  bool built = false;
  const uint8_t* scene = nullptr;
  const uint8_t* display = nullptr;
  int16_t particle_count = 0;
  bool color_on_hit = false;
  bool mark_first_hundred = false;
  bool smooth_view = false;
};
extern RestingSet resting_set;

[[gnu::always_inline]] inline void MarkDue(RestingSet& set, int32_t i) {
  set.due[At(i) / 64] |= uint64_t{1} << (At(i) % 64);
}

// Bit (at % 8) of byte (at / 8): particles rest on pixel at - kRestingMargin.
[[gnu::always_inline]] inline bool HasResting(const RestingSet& set, std::size_t at) {
  return (unsigned{set.has_resting[at / 8]} >> (at % 8) & 1u) != 0;
}

// Whether particles rest on any of the three pixels from at - kRestingMargin on.
[[gnu::always_inline]] inline bool HasRestingInThree(const RestingSet& set, std::size_t at) {
  const unsigned bits = unsigned{set.has_resting[at / 8]} | unsigned{set.has_resting[at / 8 + 1]}
                                                                << 8;
  return (bits >> (at % 8) & 7u) != 0;
}

// Every particle resting on the pixel is due again.
[[gnu::always_inline]] inline void WakeOn(RestingSet& set, std::size_t at) {
  if (!HasResting(set, at)) return;
  set.has_resting[at / 8] = static_cast<uint8_t>(set.has_resting[at / 8] & ~(1u << (at % 8)));
  for (uint16_t i = set.resting_on[at]; i != 0; i = set.next_resting[i]) MarkDue(set, i);
}

[[gnu::always_inline]] inline void RestOn(RestingSet& set, int32_t i, std::size_t pixel) {
  const std::size_t at = pixel + kRestingMargin;
  set.next_resting[At(i)] = HasResting(set, at) ? set.resting_on[at] : uint16_t{0};
  set.resting_on[at] = static_cast<uint16_t>(i);
  set.has_resting[at / 8] = static_cast<uint8_t>(set.has_resting[at / 8] | 1u << (at % 8));
}

// The scene pixel went from `was` to `now`: the particles resting on it drew
// it and must draw it again. Those that read it only as free or not are the
// ones beside it and the three above it.
[[gnu::always_inline]] inline void WakeAround(RestingSet& set, std::size_t pixel, uint8_t was,
                                              uint8_t now) {
  const std::size_t at = pixel + kRestingMargin;
  if ((was == 0) == (now == 0)) {
    WakeOn(set, at);
    return;
  }
  if (HasRestingInThree(set, at - 1)) {
    for (std::size_t k = at - 1; k <= at + 1; ++k) WakeOn(set, k);
  }
  const std::size_t above = at - kScreenWidth;
  if (HasRestingInThree(set, above - 1)) {
    for (std::size_t k = above - 1; k <= above + 1; ++k) WakeOn(set, k);
  }
}

// The pass wrote the scene pixel, which held `was`; the other readers learn
// of it by the mark.
[[gnu::always_inline]] inline void NoteScene(RestingSet& set, std::size_t pixel, uint8_t was,
                                             uint8_t now) {
  if (now == was) return;
  set.scene_seen[pixel] = now;
  MarkChunkOf(MarkedScreen::kScene, pixel);
  WakeAround(set, pixel, was, now);
}

// The pass wrote the display pixel. It wrote the same into the scene, where
// a particle resting there drew the same colour into both: if the display
// changed, so did the scene, which woke it.
[[gnu::always_inline]] inline void NoteDisplay(RestingSet& set, std::size_t pixel, uint8_t now) {
  if (set.display_seen[pixel] == now) return;
  set.display_seen[pixel] = now;
  MarkChunkOf(MarkedScreen::kDisplay, pixel);
}

// Made for the pass about to run: built afresh, with every live particle
// due, if it was built for other screens, count or colour rules; otherwise
// brought up to date with whatever the writers marked since the last pass.
// Returns whether it was built.
bool PrepareRestingSet(RestingSet& set, const StepState& c);
// After the pass: its own writes are in the set's copies already, so the
// marks they left for the set are dropped.
void FinishRestingPass();
void ForgetRestingSet(RestingSet& set);

}  // namespace tw
