// The particle pass: every live particle moved and drawn once, in index order.
#pragma once

namespace tw {

void RunParticlePass();

}  // namespace tw
