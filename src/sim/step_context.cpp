/*
 * Gathers what a particle pass reads from the module globals into one StepContext, and afterwards
 * writes back the part that carries over. LoadStepContext must run before the moves and
 * StoreStepContext after them. The scene, display and particle arrays are held as pointers, so
 * writes through them land at once; the settings, particle count, current particle and old
 * position are copies that are not written back.
 */
#include "sim/step_context.h"

#include <algorithm>

#include "shell/run_settings.h"
#include "sim/fire_motion.h"
#include "sim/motion.h"
#include "sim/particle_store.h"
#include "sim/simulation_loop.h"

namespace tw::step {

StepContext LoadStepContext() {
  StepContext c;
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
  c.hit = motion.hit;
  c.current_particle = pass.current_particle;
  c.old_x = pass.old_x;
  c.old_y = pass.old_y;
  // Nine values from the first element cover the 3 by 3 grid, row after row.
  std::copy(&fire_sensing.neighbour[0][0], &fire_sensing.neighbour[0][0] + 9, &c.neighbour[0][0]);
  c.side_balance = fire_sensing.side_balance;
  return c;
}

void StoreStepContext(const StepContext& c) {
  motion.sway_left = c.sway_left;
  motion.gas_rise = c.gas_rise;
  motion.hit = c.hit;
  std::copy(&c.neighbour[0][0], &c.neighbour[0][0] + 9, &fire_sensing.neighbour[0][0]);
  fire_sensing.side_balance = c.side_balance;
}

}  // namespace tw::step
