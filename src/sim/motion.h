// SPDX-License-Identifier: MIT
// Where the current particle moves in liquid, boil, gas and drift modes, and
// the whole move of one particle, as rules on the step state; MarkHit marks it
// blocked. Inline so that a pass runs them without calls.
#pragma once

#include <cstdint>

#include "sim/fire_motion.h"
#include "sim/step_state.h"

namespace tw {

// A blocked fire particle loses one step of heat, never going below 0.
[[gnu::always_inline]] constexpr uint8_t Cooled(uint8_t heat) {
  return heat > 0 ? static_cast<uint8_t>(heat - 1) : heat;
}

[[gnu::always_inline]] inline void MarkHit(StepState& c) {
  c.hit = true;
  if (!c.fire_mode) return;
  uint8_t& heat = c.particle_heat[At(c.current_particle)];
  heat = Cooled(heat);
}

// The gas move up or down from what the two probes of the starting row found:
// the first way gas_rise chooses, else the other. Toggles gas_rise; `blocked`
// says the first way was occupied (the particle is marked hit). Returns the
// change of row. The fast passes tabulate it.
[[gnu::always_inline]] constexpr int GasVerticalRule(bool above_free, bool below_free,
                                                     bool& gas_rise, bool& blocked) {
  const int first = gas_rise ? -1 : 1;
  const bool first_free = gas_rise ? above_free : below_free;
  const bool second_free = gas_rise ? below_free : above_free;
  gas_rise = !gas_rise;
  blocked = !first_free;
  if (first_free) return first;
  return second_free ? -first : 0;
}

// The sideways decision from the four probes: a side is allowed when free and
// the other side is occupied, or without gravity, or when its lower diagonal
// is free; sway_left chooses which allowed side comes first, and toggles.
// Returns the step across. The fast passes tabulate it.
[[gnu::always_inline]] constexpr int SidewaysRule(bool left_free, bool right_free,
                                                  bool below_left_free, bool below_right_free,
                                                  bool gravity, bool& sway_left) {
  const bool right_allowed = right_free && (!left_free || !gravity || below_right_free);
  const bool left_allowed = left_free && (!right_free || !gravity || below_left_free);
  const bool right_first = sway_left;
  sway_left = !sway_left;
  if (right_first) return right_allowed ? 1 : (left_allowed ? -1 : 0);
  return left_allowed ? -1 : (right_allowed ? 1 : 0);
}

// A sideways move away from an occupied side marks the particle hit while
// hit colouring is on.
[[gnu::always_inline]] constexpr bool LeavesOccupied(int step, bool left_free, bool right_free) {
  return step != 0 && (step > 0 ? !left_free : !right_free);
}

[[gnu::always_inline]] inline void LiquidVertical(StepState& c, int16_t x, int16_t& y) {
  if (IsFree(c, x, y + 1)) {
    y = Wrap16(y + 1);
    return;
  }
  if (c.boil_mode && !c.fire_mode) {
    if (y > 0 && IsFree(c, x, y - 1)) {
      y = Wrap16(y - 1);
    } else {
      MarkHit(c);
    }
    if (IsMultipleOf(y, 5)) c.sway_left = !c.sway_left;
    return;
  }
  MarkHit(c);
}

// Both probes of the up-or-down move are made from the starting row.
[[gnu::always_inline]] inline void GasVertical(StepState& c, int16_t x, int16_t& y) {
  bool blocked = false;
  const int dy = GasVerticalRule(IsFree(c, x, y - 1), IsFree(c, x, y + 1), c.gas_rise, blocked);
  if (blocked) MarkHit(c);
  y = Wrap16(y + dy);
  if (IsMultipleOf(y, 5)) c.sway_left = !c.sway_left;
  // A lone particle is its own successor and must be seen at its new row.
  c.particle_y[At(c.current_particle)] = y;
  const int16_t successor = SuccessorOf(c, c.current_particle);
  if (IsMultipleOf(c.particle_y[At(successor)], 5)) c.gas_rise = !c.gas_rise;
  if (c.drift_mode && IsMultipleOf(c.particle_x[At(successor)], c.drift_period) &&
      IsFree(c, x, y + 1)) {
    y = Wrap16(y + 1);
  }
}

[[gnu::always_inline]] inline void VerticalStep(StepState& c, int16_t x, int16_t& y) {
  if (c.gravity) {
    LiquidVertical(c, x, y);
  } else {
    GasVertical(c, x, y);
  }
  c.particle_y[At(c.current_particle)] = y;
}

[[gnu::always_inline]] inline void SidewaysStep(StepState& c, int16_t& x, int16_t y) {
  const Around around(c, x, y);
  const bool left_free = around.Free(-1, 0);
  const bool right_free = around.Free(1, 0);
  const int step = SidewaysRule(left_free, right_free, around.Free(-1, 1), around.Free(1, 1),
                                c.gravity, c.sway_left);
  if (step == 0) return;
  if (c.color_on_hit && LeavesOccupied(step, left_free, right_free)) MarkHit(c);
  x = Wrap16(x + step);
}

[[gnu::always_inline]] inline void MoveParticle(StepState& c) {
  const std::size_t i = At(c.current_particle);
  int16_t x = c.particle_x[i];
  int16_t y = c.particle_y[i];
  VerticalStep(c, x, y);
  if (c.fire_mode) {
    FireStep(c, x, y);
  } else {
    SidewaysStep(c, x, y);
  }
  c.particle_x[i] = x;
  c.particle_y[i] = y;
}

}  // namespace tw
