// The particle pass: every live particle moved and drawn once, in index order.
#pragma once

namespace tw {

void RunParticlePass();

// Drops what the pass keeps between passes to go faster, as at the start of
// the program; the next pass looks at every particle.
void ForgetEarlierPasses();

}  // namespace tw
