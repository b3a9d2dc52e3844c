// SPDX-License-Identifier: MIT
// The run's mode flags, switched by the command keys and read by the motion,
// drawing and view code. Their start values are given by the set-up.
#pragma once

#include <cstdint>

namespace tw {

struct RunSettings {
  bool running = false;  // false: paused
  bool gravity = false;  // false: gas mode
  bool boil_mode = false;
  bool fire_mode = false;
  bool drift_mode = false;
  uint16_t drift_period = 0;  // 1..20 once set up
  bool smooth_view = false;
  bool color_on_hit = false;
  bool mark_first_hundred = false;
  bool sound_on = false;  // kept for the s key; the system makes no sound
};
extern RunSettings settings;

}  // namespace tw
