// SPDX-License-Identifier: MIT
// The particle pass in gas mode (gravity off, no fire), with or without
// drift, on local variables. It applies exactly the rules of the gas
// VerticalStep, SidewaysStep and DrawParticle; the tracer, and particles
// near the picture's edges, go through those general rules themselves.
#pragma once

#include "sim/step_state.h"

namespace tw {

// Needs the display, or the smoothed view.
void RunGasPass(StepState& context);

}  // namespace tw
