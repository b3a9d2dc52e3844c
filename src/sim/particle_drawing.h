// The draw step on the step state: takes the current particle off the picture
// at its old place and draws it at its new one, in the colour its index, hit
// flag and the modes choose; in fire mode it also warms the particle.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "sim/step_state.h"

namespace tw {

inline constexpr uint8_t kFreeColour = 0;
inline constexpr uint8_t kParticleColour = 28;
inline constexpr uint8_t kMarkedColour = 35;
inline constexpr uint8_t kTracerColour = 255;
inline constexpr int16_t kLastMarked = 101;

// 32 for heat 17..19, one index further for every two steps away from 18.
[[gnu::always_inline]] inline uint8_t HeatColour(uint8_t heat) {
  return static_cast<uint8_t>(32 + std::abs(18 - int{heat}) / 2);
}

[[gnu::always_inline]] inline void Warm(const StepState& c, std::size_t i, int16_t column,
                                        int divisor) {
  c.particle_heat[i] = static_cast<uint8_t>(c.particle_heat[i] + column % divisor);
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
  } else if (c.hit && c.color_on_hit) {
    if (!c.fire_mode) PlotPixel(c, x, y, kMarkedColour);
  } else if (c.fire_mode && c.hit) {
    const uint8_t heat = c.particle_heat[At(i)];
    PlotPixel(c, x, y, c.smooth_view ? kParticleColour : HeatColour(heat));
    if (heat < 12) Warm(c, At(i), c.particle_x[At(SuccessorOf(c, i))], 3);
  } else if (c.fire_mode) {
    const int16_t next = SuccessorOf(c, SuccessorOf(c, i));
    if (c.particle_heat[At(i)] < 32) Warm(c, At(i), c.particle_x[At(next)], 5);
  } else {
    PlotPixel(c, x, y, kParticleColour);
  }
  c.hit = false;
}

}  // namespace tw
