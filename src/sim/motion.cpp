/*
 * Applies the movement rules for callers that hold no step context: each function loads one, runs
 * a single rule or the whole move on the current particle, and stores the context back.
 */
#include "sim/motion.h"

#include "sim/motion_rules.h"
#include "sim/step_context.h"

namespace tw {

MotionState motion;

namespace {

// The current particle's position, read and written around one rule.
template <typename Rule>
void OnCurrentParticle(Rule rule) {
  step::StepContext c = step::LoadStepContext();
  const std::size_t i = step::At(c.current_particle);
  int16_t x = c.particle_x[i];
  int16_t y = c.particle_y[i];
  rule(c, x, y);
  // A rule that takes one coordinate by value cannot change it, so that one is written back as
  // read.
  c.particle_x[i] = x;
  c.particle_y[i] = y;
  step::StoreStepContext(c);
}

}  // namespace

void MoveParticle() {
  step::StepContext c = step::LoadStepContext();
  step::MoveParticleIn(c);
  step::StoreStepContext(c);
}

void VerticalStep() {
  OnCurrentParticle(
      [](step::StepContext& c, int16_t x, int16_t& y) { step::VerticalStepIn(c, x, y); });
}

void SidewaysStep() {
  OnCurrentParticle(
      [](step::StepContext& c, int16_t& x, int16_t y) { step::SidewaysStepIn(c, x, y); });
}

void MarkHit() {
  step::StepContext c = step::LoadStepContext();
  step::MarkHitIn(c);
  step::StoreStepContext(c);
}

}  // namespace tw
