// The program's only loop: one pass is a frame.
#pragma once

#include <cstdint>

namespace tw {

struct PassState {
  int16_t current_particle = 0;
  int16_t old_x = 0;
  int16_t old_y = 0;
};
extern PassState pass;

// Moves and draws every live particle once, in index order.
void RunParticlePass();
// Runs frames until the last keyboard byte at a frame's end is Esc's make code.
void RunSimulation();

}  // namespace tw
