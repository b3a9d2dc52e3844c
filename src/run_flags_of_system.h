// The system's count and mode flags as the hosts show them, for the entry
// points that give a window host its SystemView.
#pragma once

#include "gfx/palette.h"
#include "hosts/common/run_flags.h"
#include "runtime/run_settings.h"
#include "sim/particle_store.h"

namespace tw {

inline hosts::RunFlags RunFlagsOfSystem() {
  hosts::RunFlags flags;
  flags.particle_count = particles.particle_count;
  flags.motion = settings.fire_mode ? hosts::Motion::kFire
                 : settings.gravity ? hosts::Motion::kLiquid
                                    : hosts::Motion::kGas;
  flags.boil = settings.boil_mode;
  flags.drift = settings.drift_mode;
  flags.drift_period = settings.drift_period;
  flags.paused = !settings.running;
  flags.smoothed = settings.smooth_view;
  flags.blocked_colours = settings.color_on_hit;
  flags.marking = settings.mark_first_hundred;
  flags.glow = palette_state.glow_enabled;
  return flags;
}

}  // namespace tw
