// SPDX-License-Identifier: MIT
#include "sim/fire_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sim/fire_motion.h"
#include "sim/flag_dispatch.h"
#include "sim/general_step.h"
#include "sim/idle_fire.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/pass_counts.h"
#include "sim/pass_kernels.h"

namespace tw {

namespace {

// The eight neighbours as bits, in the order SenseNeighbours reads them:
// above-left, above, above-right, left, right, below-left, below,
// below-right; a bit is set when the neighbour is occupied.
constexpr unsigned kAbove = 1u << 1;
constexpr unsigned kBelow = 1u << 6;

constexpr void SetNeighbours(StepState& c, unsigned occupied) {
  constexpr int kOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                  {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  for (unsigned k = 0; k < 8; ++k) {
    c.neighbour[kOffsets[k][0] + 1][kOffsets[k][1] + 1] = (occupied >> k & 1u) != 0;
  }
}

// What FireStep does once the particle sits on something (below occupied),
// for every neighbourhood and sway_left, as the general rules themselves give
// it: the step across, the climb, the two as one offset in the picture, and
// sway_left after it. Looked up whole, since the arithmetic would need more
// registers than the loop has left; eight bytes, so that the address is one
// scaled index.
struct alignas(8) FireMove {
  int16_t offset;
  int8_t dx;
  int8_t dy;
  bool sway_left;
};
static_assert(sizeof(FireMove) == 8);

struct FireSideways {
  FireMove move[256][2];
};

constexpr FireSideways MakeFireSideways() {
  FireSideways table{};
  for (unsigned occupied = 0; occupied < 256; ++occupied) {
    for (int sway = 0; sway < 2; ++sway) {
      StepState c{};
      SetNeighbours(c, occupied);
      c.side_balance = SideBalance(c);
      c.sway_left = sway != 0;
      int16_t x = 0;
      if ((occupied & kAbove) == 0) {
        LeanWhileClimbing(c, x);
      } else {
        StepAsideUnderCeiling(c, x);
      }
      const int dy = (occupied & kAbove) == 0 ? -1 : 0;
      table.move[occupied][sway] = {static_cast<int16_t>(kScreenWidth * dy + x),
                                    static_cast<int8_t>(x), static_cast<int8_t>(dy), c.sway_left};
    }
  }
  return table;
}
inline constexpr FireSideways kFireSideways = MakeFireSideways();

// Columns 1..318 and rows 1..198: all eight neighbours are on the picture,
// in their own rows.
bool NeighboursStayInside(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x - 1) <= kScreenWidth - 3 &&
         static_cast<uint16_t>(y - 1) <= kScreenHeight - 3;
}

// The neighbours of the pixel at `from`, read byte by byte: a word that
// overlaps a pixel the particle before has just drawn must wait for that
// store, and without gravity the particles hang still beside each other
// (measured: the words take 1.7 times as long there, though fewer
// instructions).
[[gnu::always_inline]] inline unsigned NeighbourBytesAt(const uint8_t* scene, std::size_t from) {
  const uint8_t* p = scene + from;
  auto occupied = [p](std::ptrdiff_t offset) { return p[offset] != 0 ? 1u : 0u; };
  return occupied(-kScreenWidth - 1) | occupied(-kScreenWidth) << 1 |
         occupied(-kScreenWidth + 1) << 2 | occupied(-1) << 3 | occupied(1) << 4 |
         occupied(kScreenWidth - 1) << 5 | occupied(kScreenWidth) << 6 |
         occupied(kScreenWidth + 1) << 7;
}

struct FireLocals {
  uint8_t* scene;
  uint8_t* display;
  int16_t* xs;
  int16_t* ys;
  uint8_t* heats;
  int32_t count;
  uint8_t* hits;  // without gravity, where each particle's hit is recorded
};

[[gnu::always_inline]] inline std::size_t Next(const FireLocals& l, int32_t i) {
  return At(SuccessorAmong(static_cast<int16_t>(i), static_cast<int16_t>(l.count)));
}

template <bool kSmooth>
[[gnu::always_inline]] inline void Plot(const FireLocals& l, std::size_t at, uint8_t colour) {
  l.scene[at] = colour;
  if constexpr (!kSmooth) l.display[at] = colour;
}

// VerticalStep, FireStep and the fire draw for particle i >= 2, whose
// successor is never itself. With gravity, VerticalStep only marks a
// particle sitting on something hit and cools it, and FireStep lets a free
// one fall. Without gravity, VerticalStep's gas move is thrown away, but its
// flags stand: gas_rise toggles, the particle is marked hit when the first
// way was occupied, sway_left inverts when the row the move reached is a
// multiple of 5, and gas_rise when the successor's row is (the drift probe
// changes nothing); FireStep leaves a free particle where it was.
template <bool kSmooth, bool kMarked, bool kGravity, bool kHitColours>
[[gnu::always_inline]] inline void FireStepAt(const FireLocals& l, int32_t i, std::size_t next,
                                              std::size_t after_next, int16_t x, int16_t y,
                                              AlternationFlags& f) {
  const std::size_t from = At(x + kScreenWidth * y);
  const unsigned occupied =
      kGravity ? NeighboursAt(l.scene, from) : NeighbourBytesAt(l.scene, from);
  const bool sits = (occupied & kBelow) != 0;
  bool hit = sits;
  bool successor_row_of_five = false;
  if constexpr (!kGravity) {
    const unsigned vertical =
        GasIndex((occupied & kAbove) == 0, (occupied & kBelow) == 0, f.gas_rise);
    hit = kGasMoves.blocked[vertical];
    successor_row_of_five = kMultipleOf5.Holds(l.ys[next]);
    f.gas_rise = !f.gas_rise != successor_row_of_five;
    f.sway_left =
        f.sway_left != kMultipleOf5.Holds(static_cast<int16_t>(y + kGasMoves.dy[vertical]));
  }
  uint8_t heat = l.heats[At(i)];
  if (hit) heat = Cooled(heat);
  int dx = 0;
  int dy = kGravity ? 1 : 0;
  int offset = kScreenWidth * dy;
  if (sits) {
    if constexpr (kGravity) successor_row_of_five = kMultipleOf5.Holds(l.ys[next]);
    const FireMove& move =
        kFireSideways.move[occupied][(f.sway_left != successor_row_of_five) ? 1 : 0];
    dx = move.dx;
    dy = move.dy;
    offset = move.offset;
    f.sway_left = move.sway_left;
  }
  l.xs[At(i)] = static_cast<int16_t>(x + dx);
  l.ys[At(i)] = static_cast<int16_t>(y + dy);
  const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + offset);
  Plot<kSmooth>(l, from, kFreeColour);
  if constexpr (kMarked) {
    Plot<kSmooth>(l, to, kMarkedColour);
  } else {
    uint8_t colour = 0;
    if (DrawFire(
            hit, kHitColours, kSmooth, heat, colour, [&l, next] { return l.xs[next]; },
            [&l, after_next] { return l.xs[after_next]; })) {
      Plot<kSmooth>(l, to, colour);
    }
  }
  l.heats[At(i)] = heat;
  if constexpr (!kGravity) l.hits[At(i)] = hit ? 1 : 0;
}

// Particle i >= 2 by the fast rules, or at the edges by the general ones.
template <bool kSmooth, bool kMarked, bool kGravity, bool kHitColours>
[[gnu::always_inline]] inline void FireVisit(StepState& context, const FireLocals& l, int32_t i,
                                             std::size_t next, std::size_t after_next,
                                             AlternationFlags& f) {
  const int16_t x = l.xs[At(i)];
  const int16_t y = l.ys[At(i)];
  if (!NeighboursStayInside(x, y)) [[unlikely]] {
    if constexpr (kGravity) {
      // gas_rise stays in the context: nothing else in the pass reads it.
      context.sway_left = f.sway_left;
      StepByTheRules(context, i);
      f.sway_left = context.sway_left;
    } else {
      context.sway_left = f.sway_left;
      context.gas_rise = f.gas_rise;
      l.hits[At(i)] = StepByTheRulesTellingHit(context, i) ? 1 : 0;
      f = {context.sway_left, context.gas_rise};
    }
    return;
  }
  FireStepAt<kSmooth, kMarked, kGravity, kHitColours>(l, i, next, after_next, x, y, f);
}

template <bool kSmooth, bool kMarked, bool kGravity, bool kHitColours>
void FireRange(StepState& context, int32_t first, int32_t last, uint8_t* hits) {
  const FireLocals l{context.scene,
                     context.display,
                     context.particle_x,
                     context.particle_y,
                     context.particle_heat,
                     context.particle_count,
                     hits};
  // A copy whose address is never taken, which the scene stores cannot alias.
  AlternationFlags f{context.sway_left, context.gas_rise};
  // Up to the last particle but two, the successor and its successor are
  // the next two particles.
  const int32_t plain_last = std::min(last, l.count - 2);
  int32_t i = first;
  for (; i <= plain_last; ++i) {
    FireVisit<kSmooth, kMarked, kGravity, kHitColours>(context, l, i, At(i + 1), At(i + 2), f);
  }
  for (; i <= last; ++i) {
    const std::size_t next = Next(l, i);
    FireVisit<kSmooth, kMarked, kGravity, kHitColours>(context, l, i, next,
                                                       Next(l, static_cast<int32_t>(next)), f);
  }
  context.sway_left = f.sway_left;
  if constexpr (!kGravity) context.gas_rise = f.gas_rise;
}

template <bool kSmooth, bool kGravity, bool kHitColours>
void FirePass(StepState& context, uint8_t* hits) {
  auto groups = [&context, hits](int32_t first, int32_t last, bool marked) {
    WithFlagsFixed(
        [&context, first, last, hits]<bool kMarked>() {
          FireRange<kSmooth, kMarked, kGravity, kHitColours>(context, first, last, hits);
        },
        marked);
  };
  if constexpr (kGravity) {
    TracerThenGroups(context, groups);
  } else {
    if (context.particle_count < 1) return;
    hits[1] = StepByTheRulesTellingHit(context, 1) ? 1 : 0;
    GroupsAfterTracer(context, groups);
  }
}

// Without gravity a pass in which nothing moved is kept, and a later pass
// from the same start replays it (sim/idle_fire.h).
void RunFireWithoutGravity(StepState& context) {
  if (const IdleFirePass* idle = IdleFirePassFor(context)) {
    CountPass(PassForm::kFireIdle);
    ReplayIdleFirePass(context, *idle);
    return;
  }
  CountPass(PassForm::kFireWithoutGravity);
  const bool sway_left_before = context.sway_left;
  IdleFirePass& pass = BeginIdleFirePass(context);
  WithFlagsFixed(
      [&context, &pass]<bool kSmooth, bool kHitColours>() {
        FirePass<kSmooth, false, kHitColours>(context, pass.hit.data());
      },
      context.smooth_view, context.color_on_hit);
  FinishIdleFirePass(pass, context, sway_left_before);
}

}  // namespace

void RunFirePass(StepState& context) {
  if (!context.gravity) {
    RunFireWithoutGravity(context);
    return;
  }
  CountPass(PassForm::kFire);
  WithFlagsFixed(
      [&context]<bool kSmooth, bool kHitColours>() {
        FirePass<kSmooth, true, kHitColours>(context, nullptr);
      },
      context.smooth_view, context.color_on_hit);
}

}  // namespace tw
