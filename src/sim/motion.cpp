#include "sim/motion.h"

namespace tw {

MotionState motion;

// Not built yet: the motion rules.
void MoveParticle() {}
void VerticalStep() {}
void SidewaysStep() {}
void MarkHit() {
  motion.hit = true;
}

}  // namespace tw
