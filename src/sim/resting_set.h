// The particles of the plain liquid pass that are at rest, so that a pass
// can leave them out. A particle at rest (LiquidOutcome::rests) does the same
// next pass, changing nothing, as long as nothing it reads or drew changes:
// the scene's pixels at kRestingReads around it, its display pixel, its
// position, and the colour rules (the mode flags and the particle count). The
// set notices every such change by comparing with what it saw: the pass
// tells it each pixel it draws, and at the start of a pass it compares the
// scene, the display and the positions with its own copies of them, so
// whoever wrote them in between (the cursor, lines, the command keys, a
// test) need not know of it. A change wakes the particles resting on and
// next to the pixel: they are visited again, in the same pass if their turn
// has not come yet.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "sim/liquid_step.h"
#include "sim/particle_store.h"
#include "sim/step_state.h"

namespace tw {

inline constexpr std::size_t kParticleWords = (kParticleCapacity + 1 + 63) / 64;
// Room around the picture in the per-pixel list, so that the neighbours of
// any pixel have an entry.
inline constexpr std::size_t kRestingMargin = kScreenWidth + 1;

struct RestingSet {
  // Bit i: particle i is visited in the next pass; a live particle without
  // its bit is at rest.
  std::array<uint64_t, kParticleWords> due{};
  // Per pixel, at offset + kRestingMargin: a particle resting there, 0 for
  // none; the others resting on the same pixel follow through next_resting.
  std::array<uint16_t, kScreenBytes + 2 * kRestingMargin> resting_on{};
  std::array<uint16_t, kParticleCapacity + 1> next_resting{};
  // The scene, display and positions as the set last saw them.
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

// Every particle resting on the pixel is due again.
[[gnu::always_inline]] inline void WakeOn(RestingSet& set, std::ptrdiff_t pixel) {
  uint16_t& first = set.resting_on[static_cast<std::size_t>(pixel + std::ptrdiff_t{kRestingMargin})];
  for (uint16_t i = first; i != 0; i = set.next_resting[i]) MarkDue(set, i);
  first = 0;
}

[[gnu::always_inline]] inline void RestOn(RestingSet& set, int32_t i, std::size_t pixel) {
  uint16_t& first = set.resting_on[pixel + kRestingMargin];
  set.next_resting[At(i)] = first;
  first = static_cast<uint16_t>(i);
}

// The scene pixel went from `was` to `now`: the particle resting on it drew
// it and must draw it again; those around it read it only as free or not.
[[gnu::always_inline]] inline void WakeAround(RestingSet& set, std::size_t pixel, uint8_t was,
                                              uint8_t now) {
  const auto at = static_cast<std::ptrdiff_t>(pixel);
  WakeOn(set, at);
  if ((was == 0) == (now == 0)) return;
  for (const int read : kRestingReads) {
    if (read != 0) WakeOn(set, at - read);
  }
}

// After the pass drew into the pixel.
template <bool kSmooth>
[[gnu::always_inline]] inline void NoteDrawn(RestingSet& set, const uint8_t* scene,
                                             const uint8_t* display, std::size_t pixel) {
  const uint8_t now = scene[pixel];
  const uint8_t was = set.scene_seen[pixel];
  if (now != was) {
    set.scene_seen[pixel] = now;
    WakeAround(set, pixel, was, now);
  }
  if constexpr (!kSmooth) {
    if (display[pixel] != set.display_seen[pixel]) {
      set.display_seen[pixel] = display[pixel];
      WakeOn(set, static_cast<std::ptrdiff_t>(pixel));
    }
  }
}

// Made for the pass about to run: built afresh, with every live particle
// due, if it was built for other screens, count or colour rules; otherwise
// brought up to date with whatever changed since the last pass.
void PrepareRestingSet(RestingSet& set, const StepState& c);
void ForgetRestingSet(RestingSet& set);

}  // namespace tw
