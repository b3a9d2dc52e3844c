// SPDX-License-Identifier: MIT
// A fire pass without gravity in which no particle moved, kept so that a
// later pass from the same scene, positions and gas_rise replays it instead
// of sensing every neighbourhood again.
//
// Why a replay is the pass itself: without gravity a particle moves only
// when it sits on something and has room above it or a side column free,
// whichever way sway_left points; whether it is marked hit depends on the
// occupancy it reads and gas_rise, never on sway_left; and every colour a
// particle is drawn in is non-zero, whatever its heat. So from the same
// scene, positions and gas_rise, particle by particle the pass reads the
// same occupancy as the kept one did, marks the same particles hit, and
// again moves nothing. What may differ is only each heat (its own rule:
// cooled when hit, warmed by a successor's fixed column), the colours the
// heats give, and sway_left, which each step inverts or keeps by what it
// read: the whole pass inverts it or keeps it as the kept one did. A pixel
// ends as the last particle on it leaves it.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/screen.h"
#include "sim/particle_store.h"
#include "sim/step_state.h"

namespace tw {

// The last particle on a pixel, and what it leaves there: a fixed colour, or
// the colour of its heat once cooled.
struct IdleFireOwner {
  uint32_t pixel;
  uint16_t particle;
  uint8_t colour;
  bool by_heat;
};

struct IdleFirePass {
  bool kept = false;  // a pass was recorded in which nothing moved
  // The rules it ran under.
  int16_t particle_count = 0;
  bool smooth_view = false;
  bool color_on_hit = false;
  bool mark_first_hundred = false;
  // Where it started from (gas_rise is the slot's).
  Screen scene{};
  std::array<int16_t, kParticleCapacity + 1> x{};
  std::array<int16_t, kParticleCapacity + 1> y{};
  // Written by the pass: whether each particle's move marked it hit.
  std::array<uint8_t, kParticleCapacity + 1> hit{};
  // Made from the hits once nothing moved.
  // Each heat's rule: cooled by 1 (not below 0) where `cools` is 0xFF,
  // then raised by `adds` (modulo 256) while below `warms_below`.
  std::array<uint8_t, kParticleCapacity + 1> cools{};
  std::array<uint8_t, kParticleCapacity + 1> warms_below{};
  std::array<uint8_t, kParticleCapacity + 1> adds{};
  std::array<IdleFireOwner, kParticleCapacity> owners{};
  int32_t owner_count = 0;
  bool inverts_sway_left = false;
  bool gas_rise_after = false;
};

// The kept pass a pass about to run from `c` replays, or null.
const IdleFirePass* IdleFirePassFor(const StepState& c);
// The pass about to run from `c` is recorded in the slot of its gas_rise:
// the pass fills `hit`, then calls FinishIdleFirePass.
IdleFirePass& BeginIdleFirePass(const StepState& c);
// Keeps the recorded pass if nothing moved in it; `sway_left_before` is
// the flag as the pass began.
void FinishIdleFirePass(IdleFirePass& pass, const StepState& c, bool sway_left_before);
void ReplayIdleFirePass(StepState& c, const IdleFirePass& pass);

}  // namespace tw
