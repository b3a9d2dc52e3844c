// Takes the current particle off the picture at its old place and draws it at
// its new one, in the colour its index, hit flag and the modes choose; in fire
// mode it also warms the particle.
#pragma once

namespace tw {

void DrawParticle();

}  // namespace tw
