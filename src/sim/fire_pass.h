// SPDX-License-Identifier: MIT
// The particle pass in fire mode, with and without gravity, on local
// variables. It applies exactly the rules of VerticalStep, FireStep and
// DrawParticle; the tracer, and particles at the picture's edges, go through
// those general rules themselves.
#pragma once

#include "sim/step_state.h"

namespace tw {

// Needs the display, or the smoothed view.
void RunFirePass(StepState& context);

}  // namespace tw
