// SPDX-License-Identifier: MIT
// One particle's whole step by the general rules, for the fast passes to
// hand over the few particles they do not take themselves (the tracer, and
// those at the picture's edges); out of line, so that it costs the fast
// loops nothing but the call.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sim/particle_drawing.h"
#include "sim/step_state.h"

namespace tw {

// BeginStep, MoveParticle and DrawParticle for particle i, with the
// alternation flags as the pass has them, which the step then changes.
void StepByTheRules(StepState& c, int32_t i);
// The same, saying whether the move marked the particle hit (which the draw
// then clears).
bool StepByTheRulesTellingHit(StepState& c, int32_t i);

// The alternation flags as a fast pass keeps them, on locals whose address is
// never taken (which the scene's byte stores cannot alias).
struct AlternationFlags {
  bool sway_left;
  bool gas_rise;
};

// StepByTheRules for particle i from the pass's flags; returns them as the
// step left them.
[[gnu::always_inline]] inline AlternationFlags StepByTheRules(StepState& c, int32_t i,
                                                              AlternationFlags flags) {
  c.sway_left = flags.sway_left;
  c.gas_rise = flags.gas_rise;
  StepByTheRules(c, i);
  return {c.sway_left, c.gas_rise};
}

// After the tracer, the marked particles (up to 101, while marking is on)
// and the others, so that a pass's colours are constants of each group's
// loop: group(first, last, marked), with the alternation flags in `c`
// between the groups.
template <typename Group>
void GroupsAfterTracer(StepState& c, Group group) {
  const int32_t count = c.particle_count;
  const int32_t last_marked = c.mark_first_hundred ? std::min<int32_t>(kLastMarked, count) : 1;
  group(2, last_marked, true);
  group(last_marked + 1, count, false);
}

// The tracer by the general rules, then the groups.
template <typename Group>
void TracerThenGroups(StepState& c, Group group) {
  if (c.particle_count < 1) return;
  StepByTheRules(c, 1);
  GroupsAfterTracer(c, group);
}

}  // namespace tw
