// SPDX-License-Identifier: MIT
// The draw step on the step state: takes the current particle off the picture
// at its old place and draws it at its new one, in the colour its index, hit
// flag and the modes choose; in fire mode it also warms the particle.
#pragma once

#include <cstdint>

#include "sim/step_state.h"

namespace tw {

inline constexpr uint8_t kFreeColour = 0;
inline constexpr uint8_t kParticleColour = 28;
inline constexpr uint8_t kMarkedColour = 35;
inline constexpr uint8_t kTracerColour = 255;
inline constexpr int16_t kLastMarked = 101;

// 32 for heat 17..19, one index further for every two steps away from 18.
[[gnu::always_inline]] constexpr uint8_t HeatColour(uint8_t heat) {
  const int away = 18 - int{heat};
  return static_cast<uint8_t>(32 + (away < 0 ? -away : away) / 2);
}

// HeatColour and a column's remainder looked up, for every heat and every
// column on the picture: the arithmetic is longer than a load, and the draw
// runs for every fire particle.
struct FireDrawTables {
  uint8_t heat_colour[256];
  uint8_t column_mod_3[kScreenWidth];
  uint8_t column_mod_5[kScreenWidth];
};

constexpr FireDrawTables MakeFireDrawTables() {
  FireDrawTables table{};
  for (int heat = 0; heat < 256; ++heat) {
    table.heat_colour[heat] = HeatColour(static_cast<uint8_t>(heat));
  }
  for (int x = 0; x < kScreenWidth; ++x) {
    table.column_mod_3[x] = static_cast<uint8_t>(x % 3);
    table.column_mod_5[x] = static_cast<uint8_t>(x % 5);
  }
  return table;
}
inline constexpr FireDrawTables kFireDrawTables = MakeFireDrawTables();

// x % 3 and x % 5, negative and off-picture columns included.
[[gnu::always_inline]] inline int ColumnMod3(int16_t x) {
  if (static_cast<uint16_t>(x) < kScreenWidth) return kFireDrawTables.column_mod_3[x];
  return x % 3;
}

[[gnu::always_inline]] inline int ColumnMod5(int16_t x) {
  if (static_cast<uint16_t>(x) < kScreenWidth) return kFireDrawTables.column_mod_5[x];
  return x % 5;
}

// A fire particle warms only while its heat is below these: a blocked one
// (once cooled) and a free one.
inline constexpr uint8_t kHitWarmsBelow = 12;
inline constexpr uint8_t kFreeWarmsBelow = 32;

// How the draw step treats a fire particle that is neither the tracer nor
// marked: a blocked one is drawn in its heat colour (28 in the smoothed view)
// and, while cold, warms by its successor's column; hit colouring leaves it
// undrawn and as warm as it was; a free one stays undrawn and, while below 32,
// warms by the column of its successor's successor. Returns whether it is
// drawn, in `colour`. The columns are read only when needed, from
// successor_column() and second_successor_column().
template <typename SuccessorColumn, typename SecondSuccessorColumn>
[[gnu::always_inline]] inline bool DrawFire(bool hit, bool color_on_hit, bool smooth_view,
                                            uint8_t& heat, uint8_t& colour,
                                            SuccessorColumn successor_column,
                                            SecondSuccessorColumn second_successor_column) {
  if (!hit) {
    if (heat < kFreeWarmsBelow) {
      heat = static_cast<uint8_t>(heat + ColumnMod5(second_successor_column()));
    }
    return false;
  }
  if (color_on_hit) return false;
  colour = smooth_view ? kParticleColour : kFireDrawTables.heat_colour[heat];
  if (heat < kHitWarmsBelow) heat = static_cast<uint8_t>(heat + ColumnMod3(successor_column()));
  return true;
}

[[gnu::always_inline]] inline void DrawParticle(StepState& c) {
  const int16_t i = c.current_particle;
  const int16_t x = c.particle_x[At(i)];
  const int16_t y = c.particle_y[At(i)];
  PlotPixel(c, c.old_x, c.old_y, kFreeColour);
  if (i == 1 && !c.smooth_view) {
    PlotPixel(c, x, y, kTracerColour);
  } else if (c.mark_first_hundred && i <= kLastMarked) {
    PlotPixel(c, x, y, kMarkedColour);
  } else if (c.fire_mode) {
    uint8_t colour = 0;
    const int16_t next = SuccessorOf(c, i);
    if (DrawFire(
            c.hit, c.color_on_hit, c.smooth_view, c.particle_heat[At(i)], colour,
            [&c, next] { return c.particle_x[At(next)]; },
            [&c, next] { return c.particle_x[At(SuccessorOf(c, next))]; })) {
      PlotPixel(c, x, y, colour);
    }
  } else {
    PlotPixel(c, x, y, c.hit && c.color_on_hit ? kMarkedColour : kParticleColour);
  }
  c.hit = false;
}

}  // namespace tw
