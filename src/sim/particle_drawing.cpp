/*
 * Draws the current particle through a step context loaded before and stored after.
 */
#include "sim/particle_drawing.h"

#include "sim/draw_rules.h"
#include "sim/step_context.h"

namespace tw {

void DrawParticle() {
  step::StepContext c = step::LoadStepContext();
  step::DrawParticleIn(c);
  step::StoreStepContext(c);
}

}  // namespace tw
