#include "sim/liquid_pass.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "sim/liquid_step.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/resting_set.h"

namespace tw {

namespace {

// Passes leave the resting set out once more than this share of the
// particles is due for the next pass, and take it up again when at least
// this share came to rest in a pass that visited them all.
constexpr int32_t kMostVisitedPercent = 60;
constexpr int32_t kLeastRestingPercent = 60;

struct LiquidPassChoice {
  bool skipping = false;
};
LiquidPassChoice choice;

// The general rules for one particle, out of the loops' way: the tracer and
// particles at the edges are few.
[[gnu::noinline]] void GeneralStep(StepState& c, int32_t i, bool sway_left) {
  c.sway_left = sway_left;
  BeginStep(c, static_cast<int16_t>(i));
  MoveParticle(c);
  DrawParticle(c);
}

// A particle resting on a pixel writes only its colour there.
[[gnu::always_inline]] inline bool WalledIn(uint32_t row, uint32_t below) {
  return !FreeIn(below, 2) && !FreeIn(row, 0) && !FreeIn(row, 2);
}

// The loop state of a pass, on locals whose address is never taken: the
// scene is bytes, and a byte store may alias anything else.
struct Locals {
  uint8_t* scene;
  uint8_t* display;
  int16_t* xs;
  int16_t* ys;
};

Locals LocalsOf(const StepState& c) {
  return {c.scene, c.display, c.particle_x, c.particle_y};
}

// Particles first..last, every one, each completely before the next; returns
// how many came to rest.
template <bool kSmooth>
int32_t VisitRange(StepState& context, int32_t first, int32_t last, LiquidColours colours,
                   bool& sway) {
  const Locals l = LocalsOf(context);
  bool sway_left = sway;
  int32_t resting = 0;
  for (int32_t i = first; i <= last; ++i) {
    int16_t x = l.xs[At(i)];
    int16_t y = l.ys[At(i)];
    if (!ProbesStayInside(x, y)) [[unlikely]] {
      GeneralStep(context, i, sway_left);
    } else {
      const std::size_t from = At(x + kScreenWidth * y);
      const uint32_t row = FourPixels(l.scene + from - 1);
      const uint32_t below = FourPixels(l.scene + from + kScreenWidth - 2);
      if (WalledIn(row, below)) [[likely]] {
        DrawMove<kSmooth>(l.scene, l.display, from, from, colours.hit);
        ++resting;
      } else {
        const LiquidOutcome moved =
            LiquidMoveInside<kSmooth>(l.scene, l.display, &x, &y, row, below, sway_left, colours);
        l.xs[At(i)] = x;
        l.ys[At(i)] = y;
        resting += moved.rests ? 1 : 0;
      }
    }
    sway_left = !sway_left;
  }
  sway = sway_left;
  return resting;
}

// The tracer, then the marked particles, then the others: within each group
// the colours are constants of the loop.
template <bool kSmooth>
int32_t VisitAll(StepState& context) {
  const int32_t count = context.particle_count;
  if (count < 1) return 0;
  bool sway_left = context.sway_left;
  GeneralStep(context, 1, sway_left);
  sway_left = !sway_left;
  const int32_t last_marked = context.mark_first_hundred ? std::min<int32_t>(kLastMarked, count) : 1;
  int32_t resting = VisitRange<kSmooth>(context, 2, last_marked,
                                        ColoursFor(true, context.color_on_hit), sway_left);
  resting += VisitRange<kSmooth>(context, last_marked + 1, count,
                                 ColoursFor(false, context.color_on_hit), sway_left);
  context.sway_left = sway_left;
  return resting;
}

// A pixel the general rules may have drawn, (x, y) clipped as Plot clips.
template <bool kSmooth>
void NotePlotted(RestingSet& set, const StepState& c, int16_t x, int16_t y) {
  if (static_cast<uint16_t>(x) >= kScreenWidth || static_cast<uint16_t>(y) >= kScreenHeight) return;
  NoteDrawn<kSmooth>(set, c.scene, c.display, At(x + kScreenWidth * y));
}

// One due particle: it is visited again next pass unless it came to rest.
template <bool kSmooth>
[[gnu::always_inline]] inline void VisitDue(RestingSet& set, StepState& context, const Locals& l,
                                            int32_t i, bool sway_left, LiquidColours colours) {
  int16_t x = l.xs[At(i)];
  int16_t y = l.ys[At(i)];
  if (i == 1 || !ProbesStayInside(x, y)) [[unlikely]] {
    GeneralStep(context, i, sway_left);
    NotePlotted<kSmooth>(set, context, x, y);
    NotePlotted<kSmooth>(set, context, l.xs[At(i)], l.ys[At(i)]);
    set.x_seen[At(i)] = l.xs[At(i)];
    set.y_seen[At(i)] = l.ys[At(i)];
    MarkDue(set, i);
    return;
  }
  const std::size_t from = At(x + kScreenWidth * y);
  const uint32_t row = FourPixels(l.scene + from - 1);
  const uint32_t below = FourPixels(l.scene + from + kScreenWidth - 2);
  if (WalledIn(row, below)) {
    DrawMove<kSmooth>(l.scene, l.display, from, from, colours.hit);
    NoteDrawn<kSmooth>(set, l.scene, l.display, from);
    RestOn(set, i, from);
    return;
  }
  const LiquidOutcome moved =
      LiquidMoveInside<kSmooth>(l.scene, l.display, &x, &y, row, below, sway_left, colours);
  l.xs[At(i)] = x;
  l.ys[At(i)] = y;
  set.x_seen[At(i)] = x;
  set.y_seen[At(i)] = y;
  NoteDrawn<kSmooth>(set, l.scene, l.display, moved.from);
  if (moved.to != moved.from) NoteDrawn<kSmooth>(set, l.scene, l.display, moved.to);
  if (moved.rests) {
    RestOn(set, i, moved.from);
  } else {
    MarkDue(set, i);
  }
}

// Only the due particles, in index order. Each particle toggles sway_left
// once, so the value particle i meets is the pass's first value flipped by
// the parity of i - 1.
template <bool kSmooth>
void VisitDueOnly(StepState& context) {
  RestingSet& set = resting_set;
  PrepareRestingSet(set, context);
  const Locals l = LocalsOf(context);
  const bool first_sway = context.sway_left;
  const int32_t last_marked = context.mark_first_hundred ? kLastMarked : 0;
  const LiquidColours marked = ColoursFor(true, context.color_on_hit);
  const LiquidColours unmarked = ColoursFor(false, context.color_on_hit);
  for (std::size_t word = 0; word < kParticleWords; ++word) {
    uint64_t done = 0;  // this word's bits up to the particle just visited
    for (;;) {
      const uint64_t due = set.due[word] & ~done;
      if (due == 0) break;
      const uint64_t bit = due & (~due + 1);
      set.due[word] &= ~bit;
      done |= bit | (bit - 1);
      const auto i = static_cast<int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(due)));
      const bool sway_left = first_sway != ((i - 1) % 2 != 0);
      VisitDue<kSmooth>(set, context, l, i, sway_left, i <= last_marked ? marked : unmarked);
    }
  }
  context.sway_left = first_sway != (context.particle_count % 2 != 0);
}

int32_t DueCount(const RestingSet& set) {
  int32_t due = 0;
  for (const uint64_t word : set.due) due += std::popcount(word);
  return due;
}

template <bool kSmooth>
void LiquidPass(StepState& context) {
  const int32_t count = context.particle_count;
  if (count < 1) return;
  if (choice.skipping) {
    VisitDueOnly<kSmooth>(context);
    if (DueCount(resting_set) * 100 > count * kMostVisitedPercent) {
      choice.skipping = false;
      ForgetRestingSet(resting_set);
    }
  } else {
    const int32_t resting = VisitAll<kSmooth>(context);
    choice.skipping = resting * 100 >= count * kLeastRestingPercent;
  }
}

}  // namespace

void RunLiquidPass(StepState& context) {
  if (context.smooth_view) {
    LiquidPass<true>(context);
  } else {
    LiquidPass<false>(context);
  }
}

void ForgetRestingParticles() {
  choice.skipping = false;
  ForgetRestingSet(resting_set);
}

}  // namespace tw
