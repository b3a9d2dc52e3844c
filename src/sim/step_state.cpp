// SPDX-License-Identifier: MIT
#include "sim/step_state.h"

#include "runtime/run_settings.h"
#include "sim/particle_store.h"

namespace tw {

// Outlives each StepState: a load takes the flags from here and a store puts them back, so the
// next pass resumes the alternation.
MotionState motion;

// hit, the current particle, its old position and the sensing keep their defaults here; BeginStep
// fills in the particle and position.
StepState LoadStepState() {
  StepState c;
  c.scene = screens.scene_buffer != nullptr ? screens.scene_buffer->data() : nullptr;
  c.smooth_view = settings.smooth_view;
  c.display = c.smooth_view || screens.display == nullptr ? nullptr : screens.display->data();
  c.particle_x = particles.particle_x.data();
  c.particle_y = particles.particle_y.data();
  c.particle_heat = particles.particle_heat.data();
  c.particle_count = particles.particle_count;
  c.gravity = settings.gravity;
  c.boil_mode = settings.boil_mode;
  c.fire_mode = settings.fire_mode;
  c.drift_mode = settings.drift_mode;
  c.color_on_hit = settings.color_on_hit;
  c.mark_first_hundred = settings.mark_first_hundred;
  c.drift_period = settings.drift_period;
  c.sway_left = motion.sway_left;
  c.gas_rise = motion.gas_rise;
  return c;
}

// Positions and heat need no copying back, as the state points into the particle arrays.
void StoreStepState(const StepState& c) {
  motion.sway_left = c.sway_left;
  motion.gas_rise = c.gas_rise;
}

}  // namespace tw
