// SPDX-License-Identifier: MIT
// The system's own mode flags, read by the page after each frame so that its
// command bar shows what the system holds, not what the page thinks it pressed.
#include <emscripten.h>

#include <cstdint>

#include "gfx/palette.h"
#include "runtime/run_settings.h"

// Eleven slots, in this order (web/command_bar.js reads them by the same
// names): running, gravity, boil, fire, drift, drift period, smoothed view,
// colour when blocked, mark, speaker flag, glow. Flags are 0 or 1.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_system_flags(int32_t* slots) {
  const tw::RunSettings& s = tw::settings;
  slots[0] = s.running ? 1 : 0;
  slots[1] = s.gravity ? 1 : 0;
  slots[2] = s.boil_mode ? 1 : 0;
  slots[3] = s.fire_mode ? 1 : 0;
  slots[4] = s.drift_mode ? 1 : 0;
  slots[5] = s.drift_period;
  slots[6] = s.smooth_view ? 1 : 0;
  slots[7] = s.color_on_hit ? 1 : 0;
  slots[8] = s.mark_first_hundred ? 1 : 0;
  slots[9] = s.sound_on ? 1 : 0;
  slots[10] = tw::palette_state.glow_enabled ? 1 : 0;
}
