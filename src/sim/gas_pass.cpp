// SPDX-License-Identifier: MIT
#include "sim/gas_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/flag_dispatch.h"
#include "sim/general_step.h"
#include "sim/pass_counts.h"
#include "sim/pass_kernels.h"

namespace tw {

namespace {

// Columns 1..318 and rows 1..198: the probes up, down and sideways stay on
// the picture and in their rows, and so does the drift probe below, but for
// a particle that moved onto the last row. The coordinates are held as 32-bit
// values, which spares the sign extensions of 16-bit ones.
bool GasProbesStayInside(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x - 1) <= kScreenWidth - 3u &&
         static_cast<uint32_t>(y - 1) <= kScreenHeight - 3u;
}

// The loop's state, on locals whose address is never taken: the scene is
// bytes, and a byte store may alias anything else.
struct GasLocals {
  uint8_t* scene;
  uint8_t* display;
  int16_t* xs;
  int16_t* ys;
  int32_t count;
  // With kDrift, by a column as a signed value (-32768..32767): 1 where it
  // is a multiple of drift_period.
  const uint8_t* drifts;
};

// For every 16-bit column, whether it is a multiple of drift_period: one
// load instead of a multiply by constants the loop has no registers left
// for. Made again only when the period changes (a key press, or a restore),
// so a pass neither allocates nor, as a rule, rebuilds it. Returned at its
// middle and indexed by the signed column, so that the column loaded for the
// test serves as the successor's own when it is visited next. The gas moves
// are copied beside it, so that the drift loop keeps one table address.
struct DriftColumns {
  GasMoves moves;
  int32_t period = 0;  // 0: not made yet
  std::array<uint8_t, 65536> multiple{};
};
DriftColumns drift_columns;

const uint8_t* DriftColumnsFor(int32_t period) {
  if (drift_columns.period != period) {
    drift_columns.moves = kGasMoves;
    const MultipleTest test(period);
    for (int32_t bits = 0; bits < 65536; ++bits) {
      drift_columns.multiple[At(bits)] = test.Holds(static_cast<int16_t>(bits - 32768)) ? 1 : 0;
    }
    drift_columns.period = period;
  }
  return drift_columns.multiple.data() + 32768;
}

// The gas moves the loop reads: with kDrift the copy beside the columns.
template <bool kDrift>
[[gnu::always_inline]] inline const GasMoves& Moves() {
  if constexpr (kDrift) return drift_columns.moves;
  return kGasMoves;
}

// The alternation flags as the loop keeps them, each as the bit it sets in a
// gas move's index (kFlagBit or 0), on locals whose address is never taken.
struct GasFlags {
  unsigned sway_left;
  unsigned gas_rise;
};

[[gnu::always_inline]] inline GasFlags AsBits(AlternationFlags f) {
  return {f.sway_left ? kFlagBit : 0, f.gas_rise ? kFlagBit : 0};
}

[[gnu::always_inline]] inline AlternationFlags AsFlags(GasFlags f) {
  return {f.sway_left != 0, f.gas_rise != 0};
}

// kFlagBit when a row is a multiple of 5, for any row.
[[gnu::always_inline]] inline unsigned FlagBitOfRow(int16_t row) {
  return kMultipleOf5.Holds(row) ? kFlagBit : 0;
}

// The gas VerticalStep, SidewaysStep and the draw for particle i >= 2 at
// (x, y), whose successor is never itself. Without hit colouring a hit
// particle is drawn in the same colour as any other. With kDeferred the
// inversion of gas_rise on the successor's row is left to the successor,
// which looks its own row up before it moves (see GasVisit). With kDrift it
// returns the successor's column, read before this particle's stores, which
// change only this particle's own.
template <bool kSmooth, bool kDrift, bool kHitColours, bool kDeferred>
[[gnu::always_inline]] inline int32_t GasStep(const GasLocals& l, int32_t i, std::size_t successor,
                                              int32_t x, int32_t y, GasFlags& f,
                                              LiquidColours colours) {
  const std::size_t from = PixelOffset(x, y);
  const unsigned vertical = GasIndexOfBit(l.scene[from - kScreenWidth] == 0,
                                          l.scene[from + kScreenWidth] == 0, f.gas_rise);
  f.gas_rise ^= kFlagBit;
  const int dy = Moves<kDrift>().dy[vertical];
  // Rows 0..199 here: never negative.
  auto row = static_cast<uint32_t>(y + dy);
  f.sway_left ^= Moves<kDrift>().row_flag_bit[row];
  if constexpr (!kDeferred) f.gas_rise ^= FlagBitOfRow(l.ys[successor]);
  auto at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) +
                                     Moves<kDrift>().offset[vertical]);
  int32_t successor_x = 0;
  if constexpr (kDrift) {
    successor_x = l.xs[successor];
    // About one successor in drift_period passes the test, so the probe
    // below is made only for those.
    if (l.drifts[successor_x] != 0) [[unlikely]] {
      const uint8_t* below =
          at + kScreenWidth < kScreenBytes ? l.scene + at + kScreenWidth : kNoRowBelow;
      const bool drifts = *below == 0;
      row += drifts;
      at += kScreenWidth * std::size_t{drifts};
    }
  }
  // Byte by byte: a word here would often overlap a pixel the particle
  // before has just drawn, and wait for that store.
  const unsigned sideways = GasIndexOfBit(l.scene[at - 1] == 0, l.scene[at + 1] == 0, f.sway_left);
  f.sway_left ^= kFlagBit;
  const auto& moves = Moves<kDrift>();
  const int step = moves.dx[sideways];
  uint8_t colour = colours.unhit;
  if constexpr (kHitColours) {
    if (moves.blocked[vertical] | moves.leaves_occupied[sideways]) colour = colours.hit;
  }
  l.ys[At(i)] = static_cast<int16_t>(row);
  l.xs[At(i)] = static_cast<int16_t>(x + step);
  DrawMove<kSmooth>(l.scene, l.display, from, at + static_cast<std::size_t>(step), colour);
  return successor_x;
}

// Particle i >= 2 by the fast rules, or at the edges by the general ones.
// kOwnRow: the particle before deferred the inversion of gas_rise on this
// particle's row, which nothing has moved since. kDeferred: this one defers
// it to its successor, the next particle visited; at the edges the general
// rules apply it, and it is undone here so that the successor's own does
// not count twice. With kDrift, column holds this particle's column when
// kOwnRow (the particle before left it there) and is left holding the
// successor's.
template <bool kSmooth, bool kDrift, bool kHitColours, bool kOwnRow, bool kDeferred>
[[gnu::always_inline]] inline void GasVisit(StepState& context, const GasLocals& l, int32_t i,
                                            std::size_t successor, GasFlags& f,
                                            LiquidColours colours, int32_t& column) {
  const int32_t x = kDrift && kOwnRow ? column : l.xs[At(i)];
  const int32_t y = l.ys[At(i)];
  if (!GasProbesStayInside(x, y)) [[unlikely]] {
    if constexpr (kOwnRow) f.gas_rise ^= FlagBitOfRow(static_cast<int16_t>(y));
    f = AsBits(StepByTheRules(context, i, AsFlags(f)));
    if constexpr (kDeferred) f.gas_rise ^= FlagBitOfRow(l.ys[successor]);
    if constexpr (kDrift) column = l.xs[successor];
    return;
  }
  // Rows 1..198 here.
  if constexpr (kOwnRow) f.gas_rise ^= Moves<kDrift>().row_flag_bit[y];
  column = GasStep<kSmooth, kDrift, kHitColours, kDeferred>(l, i, successor, x, y, f, colours);
}

// Particles first..last, drawn in the colours of marked or other particles
// unless hit: constants of the loop, which keeps a register free.
template <bool kSmooth, bool kDrift, bool kHitColours, bool kMarked>
void GasRange(StepState& context, int32_t first, int32_t last) {
  constexpr LiquidColours colours = ColoursFor(kMarked, kHitColours);
  const GasLocals l{
      context.scene,          context.display,
      context.particle_x,     context.particle_y,
      context.particle_count, kDrift ? DriftColumnsFor(context.drift_period) : nullptr};
  // A copy whose address is never taken, which the scene stores cannot alias.
  GasFlags f = AsBits({context.sway_left, context.gas_rise});
  // Up to the last particle but one, the successor is the next particle:
  // each defers to it but the last of them, whose successor may be visited
  // in another range.
  const int32_t plain_last = std::min(last, l.count - 1);
  int32_t i = first;
  int32_t column = 0;
  if (i < plain_last) {
    GasVisit<kSmooth, kDrift, kHitColours, false, true>(context, l, i, At(i + 1), f, colours,
                                                        column);
    for (++i; i < plain_last; ++i)
      GasVisit<kSmooth, kDrift, kHitColours, true, true>(context, l, i, At(i + 1), f, colours,
                                                         column);
    GasVisit<kSmooth, kDrift, kHitColours, true, false>(context, l, i, At(i + 1), f, colours,
                                                        column);
    ++i;
  }
  for (; i <= plain_last; ++i)
    GasVisit<kSmooth, kDrift, kHitColours, false, false>(context, l, i, At(i + 1), f, colours,
                                                         column);
  for (; i <= last; ++i)
    GasVisit<kSmooth, kDrift, kHitColours, false, false>(context, l, i, 1, f, colours, column);
  context.sway_left = f.sway_left != 0;
  context.gas_rise = f.gas_rise != 0;
}

template <bool kSmooth, bool kDrift, bool kHitColours>
void GasPass(StepState& context) {
  TracerThenGroups(context, [&context](int32_t first, int32_t last, bool marked) {
    WithFlagsFixed(
        [&]<bool kMarked>() {
          GasRange<kSmooth, kDrift, kHitColours, kMarked>(context, first, last);
        },
        marked);
  });
}

}  // namespace

void RunGasPass(StepState& context) {
  CountPass(context.drift_mode ? PassForm::kGasDrift : PassForm::kGas);
  WithFlagsFixed(
      [&context]<bool kSmooth, bool kDrift, bool kHitColours>() {
        GasPass<kSmooth, kDrift, kHitColours>(context);
      },
      context.smooth_view, context.drift_mode, context.color_on_hit);
}

}  // namespace tw
