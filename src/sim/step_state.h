// SPDX-License-Identifier: MIT
// The step state: what the rules of one particle's move and draw work on. The
// scene and display pointers, the particle arrays, the mode flags (constant
// during a pass, since the command keys act between passes), the alternation
// flags, and the scratch of one particle's step (which particle, where it
// was, whether it was blocked, what its neighbours are). The scene is bytes,
// and byte stores may alias any global, so the rules read everything from
// here; a pass loads it once and stores the alternation flags back at its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "platform/array_index.h"
#include "platform/word16.h"
#include "sim/particle_store.h"

namespace tw {

// What persists from one pass to the next: the two alternation flags that
// stand in for a random source.
struct MotionState {
  bool sway_left = false;
  bool gas_rise = false;
};
extern MotionState motion;

struct StepState {
  uint8_t* scene = nullptr;
  uint8_t* display = nullptr;  // null in the smoothed view: Plot leaves the display alone
  int16_t* particle_x = nullptr;
  int16_t* particle_y = nullptr;
  uint8_t* particle_heat = nullptr;
  int16_t particle_count = 0;
  bool gravity = false;
  bool boil_mode = false;
  bool fire_mode = false;
  bool drift_mode = false;
  bool color_on_hit = false;
  bool mark_first_hundred = false;
  bool smooth_view = false;
  int32_t drift_period = 1;
  bool sway_left = false;
  bool gas_rise = false;
  bool hit = false;  // the current particle was blocked during its move
  int16_t current_particle = 0;
  int16_t old_x = 0;  // the current particle's position before its move
  int16_t old_y = 0;
  bool neighbour[3][3] = {};  // [dy + 1][dx + 1]: occupied; the centre is unused
  int16_t side_balance = 0;
};

// From the globals: screens, particles, settings and motion.
StepState LoadStepState();
// Back to the globals: the alternation flags.
void StoreStepState(const StepState& c);

// Begins particle i's step: it is the current particle, and its position now
// is the old one.
[[gnu::always_inline]] inline void BeginStep(StepState& c, int16_t i) {
  c.current_particle = i;
  c.old_x = c.particle_x[At(i)];
  c.old_y = c.particle_y[At(i)];
}

// GetPixel on the scene: only the linear offset is tested.
[[gnu::always_inline]] inline uint8_t ScenePixel(const StepState& c, int16_t x, int16_t y) {
  const int32_t offset = int32_t{x} + kScreenWidth * int32_t{y};
  if (static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kScreenBytes)) {
    return kOffPictureValue;
  }
  return c.scene[At(offset)];
}

[[gnu::always_inline]] inline bool IsFree(const StepState& c, int32_t x, int32_t y) {
  return ScenePixel(c, Wrap16(x), Wrap16(y)) == 0;
}

// The pixels around (x, y). Well inside the picture every neighbour is the
// byte at a fixed distance, with no row wrap and no 16-bit wrap, so it is
// read directly; elsewhere each read follows GetPixel.
struct Around {
  const StepState& c;
  int16_t x;
  int16_t y;
  const uint8_t* centre;
  bool inside;

  Around(const StepState& context, int16_t px, int16_t py)
      : c(context),
        x(px),
        y(py),
        centre(context.scene),
        inside(px >= 1 && px <= kScreenWidth - 2 && py >= 1 && py <= kScreenHeight - 2) {
    if (inside) centre += px + kScreenWidth * py;
  }

  [[gnu::always_inline]] bool Free(int dx, int dy) const {
    if (inside) return centre[dx + kScreenWidth * dy] == 0;
    return IsFree(c, x + dx, y + dy);
  }
};

// Plot: clipped per coordinate, into the scene and, outside the smoothed
// view, the display.
[[gnu::always_inline]] inline void PlotPixel(const StepState& c, int16_t x, int16_t y,
                                             uint8_t colour) {
  if (static_cast<uint16_t>(x) >= kScreenWidth || static_cast<uint16_t>(y) >= kScreenHeight) return;
  const std::size_t offset = At(x + kScreenWidth * y);
  c.scene[offset] = colour;
  if (c.display != nullptr) c.display[offset] = colour;
}

[[gnu::always_inline]] inline int16_t SuccessorOf(const StepState& c, int16_t i) {
  return SuccessorAmong(i, c.particle_count);
}

}  // namespace tw
