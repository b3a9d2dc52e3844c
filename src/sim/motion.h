// Where the current particle moves in liquid, boil, gas and drift modes, and
// the whole move of one particle, as rules on the step state; MarkHit marks it
// blocked. Inline so that a pass runs them without calls.
#pragma once

#include <cstdint>

#include "sim/fire_motion.h"
#include "sim/step_state.h"

namespace tw {

[[gnu::always_inline]] inline void MarkHit(StepState& c) {
  c.hit = true;
  if (!c.fire_mode) return;
  uint8_t& heat = c.particle_heat[At(c.current_particle)];
  if (heat > 0) --heat;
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
  const int16_t start = y;
  const int32_t first = c.gas_rise ? -1 : 1;
  c.gas_rise = !c.gas_rise;
  if (IsFree(c, x, start + first)) {
    y = Wrap16(start + first);
  } else {
    MarkHit(c);
    if (IsFree(c, x, start - first)) y = Wrap16(start - first);
  }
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
  const bool right_allowed = right_free && (!left_free || !c.gravity || around.Free(1, 1));
  const bool left_allowed = left_free && (!right_free || !c.gravity || around.Free(-1, 1));
  int step = 0;
  if (c.sway_left) {
    c.sway_left = false;
    step = right_allowed ? 1 : (left_allowed ? -1 : 0);
  } else {
    c.sway_left = true;
    step = left_allowed ? -1 : (right_allowed ? 1 : 0);
  }
  if (step == 0) return;
  const bool leaves_occupied = step > 0 ? !left_free : !right_free;
  if (c.color_on_hit && leaves_occupied) MarkHit(c);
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
