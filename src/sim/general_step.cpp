// SPDX-License-Identifier: MIT
#include "sim/general_step.h"

#include "sim/motion.h"
#include "sim/particle_drawing.h"

namespace tw {

void StepByTheRules(StepState& c, int32_t i) {
  BeginStep(c, static_cast<int16_t>(i));
  MoveParticle(c);
  // Drawing comes last, as it needs the position and hit mark the move leaves.
  DrawParticle(c);
}

bool StepByTheRulesTellingHit(StepState& c, int32_t i) {
  BeginStep(c, static_cast<int16_t>(i));
  MoveParticle(c);
  // Copied before the draw, after which c.hit would read false.
  const bool hit = c.hit;
  DrawParticle(c);
  return hit;
}

}  // namespace tw
