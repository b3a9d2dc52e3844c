#include "sim/particle_drawing.h"

#include "sim/motion.h"

namespace tw {

// Not built yet: the draw rules.
void DrawParticle() {
  motion.hit = false;
}

}  // namespace tw
