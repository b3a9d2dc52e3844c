// SPDX-License-Identifier: MIT
#include "entry/run_flags_of_system.h"

#include "gfx/palette.h"
#include "runtime/run_settings.h"
#include "sim/particle_store.h"

namespace tw::entry {

// Copies the particle count, the run settings and the glow switch into one value, so the result
// does not follow later changes.
hosts::RunFlags RunFlagsOfSystem() {
  hosts::RunFlags flags;
  flags.particle_count = particles.particle_count;
  // Fire is tested first and hides gravity: with both set the motion is kFire, and kGas is what
  // remains when neither is.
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

}  // namespace tw::entry
