// What one particle's move and draw work on, gathered into locals: the scene
// and display pointers, the particle arrays, the mode flags (constant during a
// pass, since the command keys act between passes) and the alternation flags.
// The scene is bytes, and byte stores may alias any global, so the hot rules
// read everything from here instead of from the module globals; a pass loads
// it once and stores the flags back at its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "platform/word16.h"
#include "sim/particle_store.h"

namespace tw::step {

struct StepContext {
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
  bool hit = false;
  int16_t current_particle = 0;
  int16_t old_x = 0;
  int16_t old_y = 0;
  bool neighbour[3][3] = {};
  int16_t side_balance = 0;
};

// From the module globals (pass, motion, fire_sensing, settings, screens).
StepContext LoadStepContext();
// Back to the module globals: the alternation flags, hit and the sensing.
void StoreStepContext(const StepContext& c);

[[gnu::always_inline]] inline std::size_t At(int32_t i) {
  return static_cast<std::size_t>(i);
}

// GetPixel on the scene: only the linear offset is tested.
[[gnu::always_inline]] inline uint8_t ScenePixel(const StepContext& c, int16_t x, int16_t y) {
  const int32_t offset = int32_t{x} + kScreenWidth * int32_t{y};
  if (static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kScreenBytes)) {
    return kOffPictureValue;
  }
  return c.scene[At(offset)];
}

[[gnu::always_inline]] inline bool IsFree(const StepContext& c, int32_t x, int32_t y) {
  return ScenePixel(c, Wrap16(x), Wrap16(y)) == 0;
}

// The pixels around (x, y). Well inside the picture every neighbour is the
// byte at a fixed distance, with no row wrap and no 16-bit wrap, so it is
// read directly; elsewhere each read follows GetPixel.
struct Around {
  const StepContext& c;
  int16_t x;
  int16_t y;
  const uint8_t* centre;
  bool inside;

  Around(const StepContext& context, int16_t px, int16_t py)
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
[[gnu::always_inline]] inline void PlotPixel(const StepContext& c, int16_t x, int16_t y,
                                             uint8_t colour) {
  if (static_cast<uint16_t>(x) >= kScreenWidth || static_cast<uint16_t>(y) >= kScreenHeight) return;
  const std::size_t offset = At(x + kScreenWidth * y);
  c.scene[offset] = colour;
  if (c.display != nullptr) c.display[offset] = colour;
}

[[gnu::always_inline]] inline int16_t SuccessorOf(const StepContext& c, int16_t i) {
  return SuccessorAmong(i, c.particle_count);
}

}  // namespace tw::step
