// SPDX-License-Identifier: MIT
#include "sim/boil_pass.h"

#include <cstddef>
#include <cstdint>

#include "sim/flag_dispatch.h"
#include "sim/general_step.h"
#include "sim/pass_counts.h"
#include "sim/pass_kernels.h"

namespace tw {

namespace {

// Columns 1..318 and rows 1..198: the probes above, beside and below, and
// those from the row a move reaches, stay on the picture and in their rows,
// but for the lower diagonals of a particle falling onto the last row.
bool BoilProbesStayInside(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x - 1) <= kScreenWidth - 3 &&
         static_cast<uint16_t>(y - 1) <= kScreenHeight - 3;
}

// VerticalStep and SidewaysStep of a boiling particle, and the draw, for
// particle i >= 2 at (x, y). A particle that cannot fall rises into a free
// pixel above, or is marked hit, and inverts sway_left on a row that is a
// multiple of 5; then it probes sideways from the row it reached. After a
// rise its lower diagonals are its old row's sides.
template <bool kSmooth, bool kHitColours>
[[gnu::always_inline]] inline void BoilStep(const PassLocals& l, int32_t i, int16_t x, int16_t y,
                                            bool& sway_left, LiquidColours colours) {
  const std::size_t from = PixelOffset(x, y);
  const uint32_t row = FourPixels(l.scene + from - 1);
  const uint32_t below = FourPixels(l.scene + from + kScreenWidth - 2);
  const bool falls = FreeIn(below, 2);
  const bool rises = !falls && l.scene[from - kScreenWidth] == 0;
  const int dy = falls ? 1 : (rises ? -1 : 0);
  // Rows 0..199 here: never negative.
  const auto reached = static_cast<uint32_t>(y + dy);
  sway_left = sway_left != (!falls && IsNaturalMultipleOf5(reached));
  const uint8_t* lower_at =
      y < kScreenHeight - 2 ? l.scene + from + 2 * kScreenWidth - 2 : kNoRowBelow;
  const uint32_t above = FourPixels(l.scene + from - kScreenWidth - 1);
  // Left at byte 0, right at byte 2; the diagonals at bytes 1 and 3.
  uint32_t sides = row;
  uint32_t diagonals = below;
  if (falls) {
    sides = below >> 8;
    diagonals = FourPixels(lower_at);
  } else if (rises) {
    sides = above;
    diagonals = row << 8;
  }
  const unsigned k = SidewaysIndex(sides, diagonals, sway_left);
  sway_left = !sway_left;
  const int step = kSideways.step[k];
  uint8_t colour = colours.unhit;
  if constexpr (kHitColours) {
    if ((!falls && !rises) || kSideways.leaves_occupied[k]) colour = colours.hit;
  }
  l.xs[At(i)] = static_cast<int16_t>(x + step);
  l.ys[At(i)] = static_cast<int16_t>(reached);
  const auto to =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + kScreenWidth * dy + step);
  DrawMove<kSmooth>(l.scene, l.display, from, to, colour);
}

// Particles first..last, drawn in the colours of marked or other particles
// unless hit: constants of the loop, which keeps a register free.
template <bool kSmooth, bool kHitColours, bool kMarked>
void BoilRange(StepState& context, int32_t first, int32_t last) {
  constexpr LiquidColours colours = ColoursFor(kMarked, kHitColours);
  const PassLocals l = LocalsOf(context);
  // A copy whose address is never taken, which the scene stores cannot alias.
  bool sway_left = context.sway_left;
  for (int32_t i = first; i <= last; ++i) {
    const int16_t x = l.xs[At(i)];
    const int16_t y = l.ys[At(i)];
    if (!BoilProbesStayInside(x, y)) [[unlikely]] {
      context.sway_left = sway_left;
      StepByTheRules(context, i);
      sway_left = context.sway_left;
      continue;
    }
    BoilStep<kSmooth, kHitColours>(l, i, x, y, sway_left, colours);
  }
  context.sway_left = sway_left;
}

template <bool kSmooth, bool kHitColours>
void BoilPassForColours(StepState& context) {
  TracerThenGroups(context, [&context](int32_t first, int32_t last, bool marked) {
    WithFlagsFixed(
        [&]<bool kMarked>() { BoilRange<kSmooth, kHitColours, kMarked>(context, first, last); },
        marked);
  });
}

}  // namespace

// Without hit colouring a hit particle is drawn in the same colour as any
// other.
void RunBoilPass(StepState& context) {
  CountPass(PassForm::kBoil);
  WithFlagsFixed(
      [&context]<bool kSmooth, bool kHitColours>() {
        BoilPassForColours<kSmooth, kHitColours>(context);
      },
      context.smooth_view, context.color_on_hit);
}

}  // namespace tw
