// One particle's whole step by the general rules, for the fast passes to
// hand over the few particles they do not take themselves (the tracer, and
// those at the picture's edges); out of line, so that it costs the fast
// loops nothing but the call.
#pragma once

#include <cstdint>

#include "sim/step_state.h"

namespace tw {

// BeginStep, MoveParticle and DrawParticle for particle i, with the
// alternation flags as the pass has them, which the step then changes.
void StepByTheRules(StepState& c, int32_t i);

}  // namespace tw
