// SPDX-License-Identifier: MIT
// The particle pass in boiling liquid mode (gravity and boiling on, no fire),
// on local variables. It applies exactly the rules of VerticalStep,
// SidewaysStep and DrawParticle; the tracer, and particles at the picture's
// edges, go through those general rules themselves.
#pragma once

#include "sim/step_state.h"

namespace tw {

// Needs the display, or the smoothed view.
void RunBoilPass(StepState& context);

}  // namespace tw
