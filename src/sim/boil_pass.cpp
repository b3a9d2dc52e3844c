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

// For each row of the picture, kSwayBit when it is a multiple of 5 and 0
// otherwise, looked up instead of multiplied.
struct BoilRows {
  uint8_t sway_bit[kScreenHeight];
};

constexpr BoilRows MakeBoilRows() {
  BoilRows table{};
  for (int row = 0; row < kScreenHeight; ++row) {
    table.sway_bit[row] = static_cast<uint8_t>(row % 5 == 0 ? kSwayBit : 0);
  }
  return table;
}
inline constexpr BoilRows kBoilRows = MakeBoilRows();

// The sideways step and the draw of a boiling particle i >= 2 at (x, y),
// once its vertical move kDy is known: 1 falls, -1 rises into a free pixel
// above, 0 neither (marked hit). One that does not fall inverts sway_left on
// a row it reaches that is a multiple of 5; then it probes sideways from
// that row. After a rise its lower diagonals are its old row's sides.
template <bool kSmooth, bool kHitColours, int kDy>
[[gnu::always_inline]] inline void BoilMove(const PassLocals& l, int32_t i, int16_t x, int16_t y,
                                            std::size_t from, uint32_t row, uint32_t below,
                                            unsigned& sway_bit, LiquidColours colours) {
  // Rows 0..199 here: never negative.
  const auto reached = static_cast<uint32_t>(y + kDy);
  if constexpr (kDy != 1) sway_bit ^= kBoilRows.sway_bit[reached];
  // Left at byte 0, right at byte 2; the diagonals at bytes 1 and 3.
  uint32_t sides = row;
  uint32_t diagonals = below;
  if constexpr (kDy == 1) {
    const uint8_t* lower_at =
        y < kScreenHeight - 2 ? l.scene + from + 2 * kScreenWidth - 2 : kNoRowBelow;
    sides = below >> 8;
    diagonals = FourPixels(lower_at);
  } else if constexpr (kDy == -1) {
    sides = FourPixels(l.scene + from - kScreenWidth - 1);
    diagonals = row << 8;
  }
  const unsigned k = SidewaysIndexOfBit(sides, diagonals, sway_bit);
  sway_bit ^= kSwayBit;
  const int step = kSideways.step[k];
  uint8_t colour = colours.unhit;
  if constexpr (kHitColours) {
    if (kDy == 0 || kSideways.leaves_occupied[k]) colour = colours.hit;
  }
  l.xs[At(i)] = static_cast<int16_t>(x + step);
  if constexpr (kDy != 0) l.ys[At(i)] = static_cast<int16_t>(reached);
  const auto to =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + kScreenWidth * kDy + step);
  DrawMove<kSmooth>(l.scene, l.display, from, to, colour);
}

// VerticalStep and SidewaysStep of a boiling particle, and the draw, for
// particle i >= 2 at (x, y): a particle that cannot fall rises into a free
// pixel above, or is marked hit. Each way takes its own path, with its
// constants.
template <bool kSmooth, bool kHitColours>
[[gnu::always_inline]] inline void BoilStep(const PassLocals& l, int32_t i, int16_t x, int16_t y,
                                            unsigned& sway_bit, LiquidColours colours) {
  const std::size_t from = PixelOffset(x, y);
  const uint32_t row = FourPixels(l.scene + from - 1);
  const uint32_t below = FourPixels(l.scene + from + kScreenWidth - 2);
  if (FreeIn(below, 2)) {
    BoilMove<kSmooth, kHitColours, 1>(l, i, x, y, from, row, below, sway_bit, colours);
  } else if (l.scene[from - kScreenWidth] == 0) {
    BoilMove<kSmooth, kHitColours, -1>(l, i, x, y, from, row, below, sway_bit, colours);
  } else {
    BoilMove<kSmooth, kHitColours, 0>(l, i, x, y, from, row, below, sway_bit, colours);
  }
}

// Particles first..last, drawn in the colours of marked or other particles
// unless hit: constants of the loop, which keeps a register free.
template <bool kSmooth, bool kHitColours, bool kMarked>
void BoilRange(StepState& context, int32_t first, int32_t last) {
  constexpr LiquidColours colours = ColoursFor(kMarked, kHitColours);
  const PassLocals l = LocalsOf(context);
  // A copy whose address is never taken, which the scene stores cannot alias,
  // as the bit it sets in the sideways table's index.
  unsigned sway_bit = context.sway_left ? kSwayBit : 0;
  for (int32_t i = first; i <= last; ++i) {
    const int16_t x = l.xs[At(i)];
    const int16_t y = l.ys[At(i)];
    if (!BoilProbesStayInside(x, y)) [[unlikely]] {
      context.sway_left = sway_bit != 0;
      StepByTheRules(context, i);
      sway_bit = context.sway_left ? kSwayBit : 0;
      continue;
    }
    BoilStep<kSmooth, kHitColours>(l, i, x, y, sway_bit, colours);
  }
  context.sway_left = sway_bit != 0;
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
