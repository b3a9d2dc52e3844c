// SPDX-License-Identifier: MIT
// The particle pass in plain liquid mode (gravity on, no boiling, no fire),
// the mode most runs spend their time in. It applies exactly the rules of
// VerticalStep, SidewaysStep and DrawParticle; the tracer, and a particle at
// the picture's edge, where probes wrap rows or leave the picture, go through
// those general rules themselves.
#pragma once

#include "sim/step_state.h"

namespace tw {

// Needs the display, or the smoothed view.
void RunLiquidPass(StepState& context);

// The next liquid pass visits every particle and keeps no resting set.
void ForgetRestingParticles();

// Whether passes leave out resting particles: as the share of them makes it
// pay (the program's choice), always, or never. Tests compare each with the
// general rules.
enum class RestingParticles { kSkippedWhenWorthIt, kAlwaysSkipped, kNeverSkipped };
void ChooseRestingParticles(RestingParticles choice);

}  // namespace tw
