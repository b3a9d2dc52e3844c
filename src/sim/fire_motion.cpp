/*
 * Applies the step rules to the shared state: each function loads a context, and those that change
 * it store it back afterwards.
 */
#include "sim/fire_motion.h"

#include "sim/fire_rules.h"
#include "sim/step_context.h"

namespace tw {

FireSensing fire_sensing;

void SenseNeighbours(int16_t x, int16_t y) {
  step::StepContext c = step::LoadStepContext();
  step::SenseNeighboursIn(c, x, y);
  step::StoreStepContext(c);
}

int16_t SideBalance() {
  return step::SideBalanceIn(step::LoadStepContext());
}

void FireStep() {
  step::StepContext c = step::LoadStepContext();
  const std::size_t i = step::At(c.current_particle);
  int16_t x = c.particle_x[i];
  int16_t y = c.particle_y[i];
  step::FireStepIn(c, x, y);
  // The rule moved local copies, so they return to their slots before the store.
  c.particle_x[i] = x;
  c.particle_y[i] = y;
  step::StoreStepContext(c);
}

}  // namespace tw
