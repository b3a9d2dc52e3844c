// SPDX-License-Identifier: MIT
// The fire form of a move and the neighbour sensing it decides by, as rules
// on the step state. Inline so that a pass runs them without calls.
#pragma once

#include <cstdint>

#include "sim/step_state.h"

namespace tw {

[[gnu::always_inline]] constexpr bool Occupied(const StepState& c, int dy, int dx) {
  return c.neighbour[dy + 1][dx + 1];
}

// Well inside the picture every neighbour is the byte at a fixed distance
// (Around), so only the edges pay for the bounds tests. The loops are short
// enough to be written out by the compiler.
[[gnu::always_inline]] inline void SenseNeighbours(StepState& c, int16_t x, int16_t y) {
  const Around around(c, x, y);
#pragma GCC unroll 3
  for (int dy = -1; dy <= 1; ++dy) {
#pragma GCC unroll 3
    for (int dx = -1; dx <= 1; ++dx) {
      if (dy == 0 && dx == 0) continue;
      c.neighbour[dy + 1][dx + 1] = !around.Free(dx, dy);
    }
  }
}

[[gnu::always_inline]] constexpr int16_t SideBalance(const StepState& c) {
  int right = 0;
  int left = 0;
#pragma GCC unroll 3
  for (int dy = -1; dy <= 1; ++dy) {
    right += Occupied(c, dy, 1) ? 1 : 0;
    left += Occupied(c, dy, -1) ? 1 : 0;
  }
  return static_cast<int16_t>(right - left);
}

// A climbing particle leans towards a partly crowded side, away from a full
// one, and takes turns by sway_left when the sides balance.
[[gnu::always_inline]] constexpr void LeanWhileClimbing(StepState& c, int16_t& x) {
  const bool above_left_free = !Occupied(c, -1, -1);
  const bool above_right_free = !Occupied(c, -1, 1);
  switch (c.side_balance) {
    case -3:
      x = Wrap16(x + 1);
      break;
    case -2:
    case -1:
      if (above_left_free) x = Wrap16(x - 1);
      break;
    case 0:
      if (c.sway_left) {
        c.sway_left = false;
        if (above_right_free) x = Wrap16(x + 1);
      } else {
        c.sway_left = true;
        if (above_left_free) x = Wrap16(x - 1);
      }
      break;
    case 1:
    case 2:
      if (above_right_free) x = Wrap16(x + 1);
      break;
    case 3:
      x = Wrap16(x - 1);
      break;
    default:
      break;
  }
}

// Under a ceiling the particle may step into a side column free on all three
// pixels, the side sway_left prefers first.
[[gnu::always_inline]] constexpr void StepAsideUnderCeiling(StepState& c, int16_t& x) {
  const bool right_open = !Occupied(c, -1, 1) && !Occupied(c, 0, 1) && !Occupied(c, 1, 1);
  const bool left_open = !Occupied(c, -1, -1) && !Occupied(c, 0, -1) && !Occupied(c, 1, -1);
  if (c.sway_left) {
    if (right_open) {
      x = Wrap16(x + 1);
    } else if (left_open) {
      x = Wrap16(x - 1);
    }
    c.sway_left = false;
  } else {
    if (left_open) {
      x = Wrap16(x - 1);
    } else if (right_open) {
      x = Wrap16(x + 1);
    }
    c.sway_left = true;
  }
}

// Starts again from the position before the move; every destination is a
// neighbour found free.
[[gnu::always_inline]] inline void FireStep(StepState& c, int16_t& x, int16_t& y) {
  x = c.old_x;
  y = c.old_y;
  SenseNeighbours(c, x, y);
  c.side_balance = SideBalance(c);
  if (!Occupied(c, 1, 0)) {
    if (c.gravity) y = Wrap16(y + 1);
    return;
  }
  const bool climbs = !Occupied(c, -1, 0);
  if (climbs) y = Wrap16(y - 1);
  // A lone particle is its own successor and must be seen at its new row.
  c.particle_y[At(c.current_particle)] = y;
  const int16_t successor = SuccessorOf(c, c.current_particle);
  if (IsMultipleOf(c.particle_y[At(successor)], 5)) c.sway_left = !c.sway_left;
  if (climbs) {
    LeanWhileClimbing(c, x);
  } else {
    StepAsideUnderCeiling(c, x);
  }
}

}  // namespace tw
