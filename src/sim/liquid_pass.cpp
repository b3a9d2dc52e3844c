// SPDX-License-Identifier: MIT
#include "sim/liquid_pass.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "sim/change_marks.h"
#include "sim/flag_dispatch.h"
#include "sim/general_step.h"
#include "sim/liquid_step.h"
#include "sim/particle_drawing.h"
#include "sim/pass_counts.h"
#include "sim/resting_set.h"

namespace tw {

namespace {

// The resting set is left out once a pass visits more than this share of the
// particles, and taken up again when at least this share came to rest in a
// pass that visited them all. After a failed try (a dense crowd, as the
// start block, wakes its neighbours faster than they rest) it is tried
// again only once half as many move as then, or after the longest wait.
constexpr int32_t kMostVisitedPercent = 10;
constexpr int32_t kLeastRestingPercent = 93;
constexpr int32_t kShortestWait = 16;
constexpr int32_t kLongestWait = 256;

struct LiquidPassChoice {
  RestingParticles policy = RestingParticles::kSkippedWhenWorthIt;
  bool skipping = false;
  int32_t moving = 0;              // in the last pass that visited all
  int32_t moving_at_failure = -1;  // in the pass before the last failed try; -1: none
  int32_t waited = kShortestWait;  // passes that visited all since then
};
LiquidPassChoice choice;

// The general rules for one particle: the tracer and particles at the
// edges are few.
void GeneralStep(StepState& c, int32_t i, bool sway_left) {
  c.sway_left = sway_left;
  StepByTheRules(c, i);
}

// Left, right and below occupied: the particle stays and draws its own pixel
// again, whatever its diagonals and sway_left.
[[gnu::always_inline]] inline bool WalledIn(uint32_t row, uint32_t below) {
  return !FreeIn(below, 2) && !FreeIn(row, 0) && !FreeIn(row, 2);
}

using Locals = PassLocals;

// The words around the particle at `from`: its row from its left neighbour,
// and the row below from two columns left.
struct Surroundings {
  uint32_t row;
  uint32_t below;
};

[[gnu::always_inline]] inline Surroundings Around(const uint8_t* scene, std::size_t from) {
  return {FourPixels(scene + from - 1), FourPixels(scene + from + kScreenWidth - 2)};
}

// Particles first..last, every one, each completely before the next; returns
// how many came to rest. The colours are constants of the loop, which keeps
// a register free.
template <bool kSmooth, bool kMarked, bool kColorOnHit>
int32_t VisitRange(StepState& context, int32_t first, int32_t last) {
  constexpr LiquidColours colours = ColoursFor(kMarked, kColorOnHit);
  const Locals l = LocalsOf(context);
  // sway_left as the bit it sets in the sideways table's index.
  unsigned sway_bit = context.sway_left ? kSwayBit : 0;
  int32_t resting = 0;
  for (int32_t i = first; i <= last; ++i) {
    const int16_t x = l.xs[At(i)];
    const int16_t y = l.ys[At(i)];
    if (!ProbesStayInside(x, y)) [[unlikely]] {
      GeneralStep(context, i, sway_bit != 0);
    } else {
      const std::size_t from = PixelOffset(x, y);
      const Surroundings around = Around(l.scene, from);
      if (WalledIn(around.row, around.below)) [[likely]] {
        DrawMove<kSmooth>(l.scene, l.display, from, from, colours.hit);
        ++resting;
      } else if (FreeIn(around.below, 2)) {
        // Falls: it never rests.
        const LiquidMove m =
            LiquidMoveWhen<true>(l.scene, x, y, around.row, around.below, sway_bit, colours);
        DrawMove<kSmooth>(l.scene, l.display, m.from, m.to, m.colour);
        l.xs[At(i)] = static_cast<int16_t>(x + m.dx);
        l.ys[At(i)] = static_cast<int16_t>(y + 1);
      } else {
        // Stays in its row.
        const LiquidMove m =
            LiquidMoveWhen<false>(l.scene, x, y, around.row, around.below, sway_bit, colours);
        DrawMove<kSmooth>(l.scene, l.display, m.from, m.to, m.colour);
        l.xs[At(i)] = static_cast<int16_t>(x + m.dx);
        resting += m.rests ? 1 : 0;
      }
    }
    sway_bit ^= kSwayBit;
  }
  context.sway_left = sway_bit != 0;
  return resting;
}

// Every particle; returns how many came to rest.
template <bool kSmooth>
int32_t VisitAll(StepState& context) {
  int32_t resting = 0;
  TracerThenGroups(context, [&](int32_t first, int32_t last, bool marked) {
    WithFlagsFixed(
        [&]<bool kMarked, bool kColorOnHit>() {
          resting += VisitRange<kSmooth, kMarked, kColorOnHit>(context, first, last);
        },
        marked, context.color_on_hit);
  });
  return resting;
}

// A pixel the general rules may have drawn, (x, y) clipped as Plot clips.
template <bool kSmooth>
void NotePlotted(RestingSet& set, const StepState& c, int16_t x, int16_t y) {
  if (static_cast<uint16_t>(x) >= kScreenWidth || static_cast<uint16_t>(y) >= kScreenHeight) return;
  const std::size_t pixel = At(x + kScreenWidth * y);
  NoteScene(set, pixel, set.scene_seen[pixel], c.scene[pixel]);
  if constexpr (!kSmooth) NoteDisplay(set, pixel, c.display[pixel]);
}

template <bool kSmooth>
[[gnu::noinline]] void GeneralStepNoted(RestingSet& set, StepState& context, int32_t i,
                                        bool sway_left) {
  const std::size_t at = At(i);
  const int16_t x = context.particle_x[at];
  const int16_t y = context.particle_y[at];
  GeneralStep(context, i, sway_left);
  NotePlotted<kSmooth>(set, context, x, y);
  NotePlotted<kSmooth>(set, context, context.particle_x[at], context.particle_y[at]);
  set.x_seen[at] = context.particle_x[at];
  set.y_seen[at] = context.particle_y[at];
  MarkPosition(i);
  MarkDue(set, i);
}

// The pass draws the move into a scene that held `own` at m.from and 0 at
// m.to, unless that is m.from.
template <bool kSmooth>
[[gnu::always_inline]] inline void DrawMoveNoted(RestingSet& set, const Locals& l,
                                                 const LiquidMove& m, uint8_t own) {
  DrawMove<kSmooth>(l.scene, l.display, m.from, m.to, m.colour);
  if (m.to == m.from) {
    NoteScene(set, m.from, own, m.colour);
    if constexpr (!kSmooth) NoteDisplay(set, m.from, m.colour);
    return;
  }
  NoteScene(set, m.from, own, kFreeColour);
  NoteScene(set, m.to, kFreeColour, m.colour);
  if constexpr (!kSmooth) {
    NoteDisplay(set, m.from, kFreeColour);
    NoteDisplay(set, m.to, m.colour);
  }
}

// One due particle: it is due again next pass unless it came to rest.
template <bool kSmooth>
[[gnu::always_inline]] inline void VisitDue(RestingSet& set, StepState& context, const Locals& l,
                                            int32_t i, bool sway_left, LiquidColours colours) {
  const int16_t x = l.xs[At(i)];
  const int16_t y = l.ys[At(i)];
  if (i == 1 || !ProbesStayInside(x, y)) [[unlikely]] {
    GeneralStepNoted<kSmooth>(set, context, i, sway_left);
    return;
  }
  const std::size_t from = PixelOffset(x, y);
  const Surroundings around = Around(l.scene, from);
  const auto own = static_cast<uint8_t>(around.row >> 8);
  if (WalledIn(around.row, around.below)) {
    DrawMoveNoted<kSmooth>(set, l, {from, from, colours.hit, 0, 0, true}, own);
    RestOn(set, i, from);
    return;
  }
  const LiquidMove m =
      DecideLiquidMove(l.scene, x, y, around.row, around.below, sway_left, colours);
  DrawMoveNoted<kSmooth>(set, l, m, own);
  if (m.rests) {
    RestOn(set, i, from);
    return;
  }
  l.xs[At(i)] = set.x_seen[At(i)] = static_cast<int16_t>(x + m.dx);
  l.ys[At(i)] = set.y_seen[At(i)] = static_cast<int16_t>(y + m.dy);
  MarkPosition(i);
  MarkDue(set, i);
}

// Only the due particles, in index order. Each particle toggles sway_left
// once, so the value particle i meets is the pass's first value flipped by
// the parity of i - 1. Returns how many it visited.
template <bool kSmooth>
int32_t VisitDueOnly(RestingSet& set, StepState& context) {
  const Locals l = LocalsOf(context);
  const bool first_sway = context.sway_left;
  const int32_t last_marked = context.mark_first_hundred ? kLastMarked : 0;
  const LiquidColours marked = ColoursFor(true, context.color_on_hit);
  const LiquidColours unmarked = ColoursFor(false, context.color_on_hit);
  int32_t visited = 0;
  for (std::size_t word = 0; word < kParticleWords; ++word) {
    uint64_t done = 0;  // this word's bits up to the particle just visited
    for (;;) {
      const uint64_t due = set.due[word] & ~done;
      if (due == 0) break;
      const uint64_t bit = due & (~due + 1);
      set.due[word] &= ~bit;
      done |= bit | (bit - 1);
      const auto i =
          static_cast<int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(due)));
      const bool sway_left = first_sway != ((i - 1) % 2 != 0);
      VisitDue<kSmooth>(set, context, l, i, sway_left, i <= last_marked ? marked : unmarked);
      ++visited;
    }
  }
  context.sway_left = first_sway != (context.particle_count % 2 != 0);
  FinishRestingPass();
  return visited;
}

void StopSkipping() {
  choice.skipping = false;
  ForgetRestingSet(resting_set);
  choice.moving_at_failure = choice.moving;
  choice.waited = 0;
}

bool WorthTrying(int32_t count, int32_t resting) {
  if (resting * 100 < count * kLeastRestingPercent || choice.waited < kShortestWait) return false;
  return choice.moving_at_failure < 0 || 2 * choice.moving <= choice.moving_at_failure ||
         choice.waited >= kLongestWait;
}

template <bool kSmooth>
void LiquidPass(StepState& context) {
  const int32_t count = context.particle_count;
  if (count < 1) return;
  if (choice.policy != RestingParticles::kSkippedWhenWorthIt) {
    if (choice.policy == RestingParticles::kAlwaysSkipped) {
      CountPass(PassForm::kLiquidResting);
      PrepareRestingSet(resting_set, context);
      VisitDueOnly<kSmooth>(resting_set, context);
    } else {
      CountPass(PassForm::kLiquid);
      VisitAll<kSmooth>(context);
      MarkWholePass(!kSmooth);
    }
    return;
  }
  if (choice.skipping) {
    // The pass that builds the set visits every particle and says nothing.
    CountPass(PassForm::kLiquidResting);
    const bool built = PrepareRestingSet(resting_set, context);
    const int32_t visited = VisitDueOnly<kSmooth>(resting_set, context);
    if (built) return;
    if (visited * 100 > count * kMostVisitedPercent) {
      StopSkipping();
    } else {
      choice.moving_at_failure = -1;
    }
    return;
  }
  CountPass(PassForm::kLiquid);
  const int32_t resting = VisitAll<kSmooth>(context);
  MarkWholePass(!kSmooth);
  choice.moving = count - resting;
  ++choice.waited;
  choice.skipping = WorthTrying(count, resting);
}

}  // namespace

void RunLiquidPass(StepState& context) {
  WithFlagsFixed([&context]<bool kSmooth>() { LiquidPass<kSmooth>(context); }, context.smooth_view);
}

void ForgetRestingParticles() {
  choice = {choice.policy};
  ForgetRestingSet(resting_set);
}

void ChooseRestingParticles(RestingParticles policy) {
  ForgetRestingParticles();
  choice.policy = policy;
}

}  // namespace tw
