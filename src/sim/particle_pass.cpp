#include "sim/draw_rules.h"
#include "sim/motion_rules.h"
#include "sim/simulation_loop.h"
#include "sim/step_context.h"

namespace tw {

// MoveParticle and DrawParticle for every live particle in index order, each
// completely before the next, on one step context: the mode flags cannot
// change inside a pass, and the alternation flags go back to the globals at
// its end.
void RunParticlePass() {
  step::StepContext c = step::LoadStepContext();
  const int16_t count = c.particle_count;
  for (int16_t i = 1; i <= count; ++i) {
    c.current_particle = i;
    c.old_x = c.particle_x[step::At(i)];
    c.old_y = c.particle_y[step::At(i)];
    step::MoveParticleIn(c);
    step::DrawParticleIn(c);
  }
  step::StoreStepContext(c);
  if (count < 1) return;
  pass.current_particle = c.current_particle;
  pass.old_x = c.old_x;
  pass.old_y = c.old_y;
}

}  // namespace tw
