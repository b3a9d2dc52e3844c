// Where the current particle moves in liquid, boil, gas and drift modes, and
// MarkHit. The two alternation flags stand in for a random source.
#pragma once

namespace tw {

struct MotionState {
  bool sway_left = false;
  bool gas_rise = false;
  bool hit = false;  // the current particle was blocked during its move
};
extern MotionState motion;

void MoveParticle();
void VerticalStep();
void SidewaysStep();
void MarkHit();

}  // namespace tw
