// The particle pass in plain liquid mode (gravity on, no boiling, no fire),
// the mode most runs spend their time in, written out on local variables.
// The scene and display are bytes, and a byte store may alias anything the
// compiler cannot prove private, so this loop keeps every pointer and flag in
// locals whose address is never taken. It applies exactly the rules of
// VerticalStep, SidewaysStep and DrawParticle, in their order; the
// tracer, and a particle at the picture's edge, where probes wrap rows or
// leave the picture, go through those general rules instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/step_state.h"

namespace tw {

template <bool kSmooth>
void LiquidPass(StepState& context) {
  uint8_t* const scene = context.scene;
  uint8_t* const display = context.display;
  int16_t* const xs = context.particle_x;
  int16_t* const ys = context.particle_y;
  const int16_t count = context.particle_count;
  const bool color_on_hit = context.color_on_hit;
  // The marked colour goes to particles up to this index, or to none.
  const int16_t last_marked = context.mark_first_hundred ? kLastMarked : 0;
  bool sway_left = context.sway_left;
  for (int32_t i = 1; i <= count; ++i) {
    const int16_t x = xs[At(i)];
    const int16_t y = ys[At(i)];
    // The tracer has its own colour, and a particle outside columns 1..318
    // and rows 0..198 probes beyond the picture: both take the general rules.
    if (i == 1 || static_cast<uint16_t>(x - 1) > kScreenWidth - 3 ||
        static_cast<uint16_t>(y) > kScreenHeight - 2) {
      context.sway_left = sway_left;
      BeginStep(context, static_cast<int16_t>(i));
      MoveParticle(context);
      DrawParticle(context);
      sway_left = context.sway_left;
      continue;
    }
    // Every probe below stays on the picture and in its row, but the lower
    // diagonals of a particle that has fallen onto the last row.
    const std::size_t start = At(x + kScreenWidth * y);
    const bool falls = scene[start + kScreenWidth] == 0;
    bool hit = !falls;
    const std::size_t at = falls ? start + kScreenWidth : start;
    const bool left_free = scene[at - 1] == 0;
    const bool right_free = scene[at + 1] == 0;
    int step = 0;
    // Walled in on both sides, as most of a settled pile is: no move, and no
    // need to look at the diagonals.
    if (left_free || right_free) {
      const bool has_row_below = at + kScreenWidth < std::size_t{kScreenBytes};
      const bool below_right_free = has_row_below && scene[at + kScreenWidth + 1] == 0;
      const bool below_left_free = has_row_below && scene[at + kScreenWidth - 1] == 0;
      const bool right_allowed = right_free && (!left_free || below_right_free);
      const bool left_allowed = left_free && (!right_free || below_left_free);
      if (sway_left) {
        step = right_allowed ? 1 : (left_allowed ? -1 : 0);
      } else {
        step = left_allowed ? -1 : (right_allowed ? 1 : 0);
      }
    }
    sway_left = !sway_left;
    if (color_on_hit && step != 0 && !(step > 0 ? left_free : right_free)) hit = true;
    // A particle at rest, as most are in a settled pile, writes no position.
    if (step != 0) xs[At(i)] = static_cast<int16_t>(x + step);
    if (falls) ys[At(i)] = static_cast<int16_t>(y + 1);

    const bool marked = i <= last_marked || (hit && color_on_hit);
    const uint8_t colour = marked ? kMarkedColour : kParticleColour;
    const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step);
    scene[start] = kFreeColour;
    scene[to] = colour;
    if constexpr (!kSmooth) {
      display[start] = kFreeColour;
      display[to] = colour;
    }
  }
  context.sway_left = sway_left;
}

}  // namespace tw
