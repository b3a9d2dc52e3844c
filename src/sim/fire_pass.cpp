#include "sim/fire_pass.h"

#include <cstddef>
#include <cstdint>

#include "sim/fire_motion.h"
#include "sim/general_step.h"
#include "sim/liquid_step.h"
#include "sim/particle_drawing.h"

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

// What FireStep does sideways once the particle sits on something (below
// occupied), for every neighbourhood and sway_left, as the general rules
// themselves give it: the step across and sway_left after it.
struct FireSideways {
  int8_t dx[256][2];
  bool sway_left[256][2];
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
      table.dx[occupied][sway] = static_cast<int8_t>(x);
      table.sway_left[occupied][sway] = c.sway_left;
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

[[gnu::always_inline]] inline unsigned OccupiedIn(uint32_t pixels, int byte) {
  return FreeIn(pixels, byte) ? 0u : 1u;
}

// The neighbours of the pixel at `from`, read as three words.
[[gnu::always_inline]] inline unsigned NeighboursAt(const uint8_t* scene, std::size_t from) {
  const uint32_t above = FourPixels(scene + from - kScreenWidth - 1);
  const uint32_t row = FourPixels(scene + from - 1);
  const uint32_t below = FourPixels(scene + from + kScreenWidth - 2);
  return OccupiedIn(above, 0) | OccupiedIn(above, 1) << 1 | OccupiedIn(above, 2) << 2 |
         OccupiedIn(row, 0) << 3 | OccupiedIn(row, 2) << 4 | OccupiedIn(below, 1) << 5 |
         OccupiedIn(below, 2) << 6 | OccupiedIn(below, 3) << 7;
}

struct FireLocals {
  uint8_t* scene;
  uint8_t* display;
  int16_t* xs;
  int16_t* ys;
  uint8_t* heats;
  int32_t count;
  bool color_on_hit;
};

[[gnu::always_inline]] inline std::size_t Next(const FireLocals& l, int32_t i) {
  return At(SuccessorAmong(static_cast<int16_t>(i), static_cast<int16_t>(l.count)));
}

template <bool kSmooth>
[[gnu::always_inline]] inline void Plot(const FireLocals& l, std::size_t at, uint8_t colour) {
  l.scene[at] = colour;
  if constexpr (!kSmooth) l.display[at] = colour;
}

// VerticalStep (which in fire mode only marks a particle sitting on
// something hit and cools it), FireStep, and the fire draw, for particle
// i >= 2: its successor is never itself.
template <bool kSmooth, bool kMarked>
[[gnu::always_inline]] inline void FireStepAt(const FireLocals& l, int32_t i, int16_t x, int16_t y,
                                              bool& sway_left) {
  const std::size_t from = At(x + kScreenWidth * y);
  const unsigned occupied = NeighboursAt(l.scene, from);
  const bool hit = (occupied & kBelow) != 0;
  uint8_t heat = l.heats[At(i)];
  if (hit && heat > 0) --heat;
  int dx = 0;
  int dy = 1;
  if (hit) {
    dy = (occupied & kAbove) == 0 ? -1 : 0;
    const int sway = (sway_left != IsMultipleOf(l.ys[Next(l, i)], 5)) ? 1 : 0;
    dx = kFireSideways.dx[occupied][sway];
    sway_left = kFireSideways.sway_left[occupied][sway];
  }
  l.xs[At(i)] = static_cast<int16_t>(x + dx);
  l.ys[At(i)] = static_cast<int16_t>(y + dy);
  const std::size_t to =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + kScreenWidth * dy + dx);
  Plot<kSmooth>(l, from, kFreeColour);
  if constexpr (kMarked) {
    Plot<kSmooth>(l, to, kMarkedColour);
  } else if (hit) {
    if (!l.color_on_hit) {
      Plot<kSmooth>(l, to, kSmooth ? kParticleColour : HeatColour(heat));
      if (heat < 12) heat = static_cast<uint8_t>(heat + l.xs[Next(l, i)] % 3);
    }
  } else if (heat < 32) {
    heat = static_cast<uint8_t>(heat + l.xs[Next(l, static_cast<int32_t>(Next(l, i)))] % 5);
  }
  l.heats[At(i)] = heat;
}

template <bool kSmooth, bool kMarked>
void FireRange(StepState& context, int32_t first, int32_t last) {
  const FireLocals l{context.scene,       context.display,       context.particle_x,
                     context.particle_y,  context.particle_heat, context.particle_count,
                     context.color_on_hit};
  // A copy whose address is never taken, which the scene stores cannot alias.
  bool sway_left = context.sway_left;
  for (int32_t i = first; i <= last; ++i) {
    const int16_t x = l.xs[At(i)];
    const int16_t y = l.ys[At(i)];
    if (!NeighboursStayInside(x, y)) [[unlikely]] {
      context.sway_left = sway_left;
      StepByTheRules(context, i);
      sway_left = context.sway_left;
      continue;
    }
    FireStepAt<kSmooth, kMarked>(l, i, x, y, sway_left);
  }
  context.sway_left = sway_left;
}

template <bool kSmooth>
void FirePass(StepState& context) {
  TracerThenGroups(context, [&context](int32_t first, int32_t last, bool marked) {
    if (marked) {
      FireRange<kSmooth, true>(context, first, last);
    } else {
      FireRange<kSmooth, false>(context, first, last);
    }
  });
}

}  // namespace

void RunFirePass(StepState& context) {
  if (context.smooth_view) {
    FirePass<true>(context);
  } else {
    FirePass<false>(context);
  }
}

}  // namespace tw
