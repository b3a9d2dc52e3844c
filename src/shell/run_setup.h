// SPDX-License-Identifier: MIT
// Prepares a run once: the particle count, every setting's start value, the
// mouse handler, graphics, the screens, the palette, the scene and the seeding.
#pragma once

namespace tw {

void SetUpRun();
// Asks on the console for the particle count and sets particle_count.
void AskParticleCount();
// The default background: a colour-30 border along the picture's four edges.
void DrawFrame();

}  // namespace tw
