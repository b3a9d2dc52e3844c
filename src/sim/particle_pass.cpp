#include "sim/draw_rules.h"
#include "sim/liquid_pass.h"
#include "sim/motion_rules.h"
#include "sim/simulation_loop.h"
#include "sim/step_context.h"

namespace tw {

namespace {

// The mode flags cannot change inside a pass, so the loop is compiled once
// per combination of the flags that steer most of the work; fixing them in a
// local copy of the context lets the compiler drop the other branches.
template <bool kGravity, bool kFire, bool kSmooth>
void PassLoop(step::StepContext& shared) {
  if constexpr (kGravity && !kFire) {
    if (!shared.boil_mode && (kSmooth || shared.display != nullptr)) {
      step::LiquidPass<kSmooth>(shared);
      return;
    }
  }
  step::StepContext c = shared;
  c.gravity = kGravity;
  c.fire_mode = kFire;
  c.smooth_view = kSmooth;
  const int16_t count = c.particle_count;
  for (int16_t i = 1; i <= count; ++i) {
    c.current_particle = i;
    c.old_x = c.particle_x[step::At(i)];
    c.old_y = c.particle_y[step::At(i)];
    step::MoveParticleIn(c);
    step::DrawParticleIn(c);
  }
  shared = c;
}

template <bool kGravity, bool kFire>
void PassLoopForView(step::StepContext& c) {
  if (c.smooth_view) {
    PassLoop<kGravity, kFire, true>(c);
  } else {
    PassLoop<kGravity, kFire, false>(c);
  }
}

}  // namespace

// MoveParticle and DrawParticle for every live particle in index order, each
// completely before the next, on one step context; the alternation flags go
// back to the globals at the end.
void RunParticlePass() {
  step::StepContext c = step::LoadStepContext();
  if (c.gravity) {
    c.fire_mode ? PassLoopForView<true, true>(c) : PassLoopForView<true, false>(c);
  } else {
    c.fire_mode ? PassLoopForView<false, true>(c) : PassLoopForView<false, false>(c);
  }
  step::StoreStepContext(c);
  if (c.particle_count < 1) return;
  pass.current_particle = c.current_particle;
  pass.old_x = c.old_x;
  pass.old_y = c.old_y;
}

}  // namespace tw
