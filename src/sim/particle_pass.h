// SPDX-License-Identifier: MIT
// The particle pass: every live particle moved and drawn once, in index order.
#pragma once

namespace tw {

void RunParticlePass();

// The same pass by the general rules alone, each particle through
// MoveParticle and DrawParticle, whatever fast form the mode has: what the
// fast forms are checked against. It leaves what the fast forms keep between
// passes alone.
void RunGeneralParticlePass();

// Drops what the pass keeps between passes to go faster, as at the start of
// the program; the next pass looks at every particle.
void ForgetEarlierPasses();

}  // namespace tw
