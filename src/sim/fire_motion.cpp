#include "sim/fire_motion.h"

namespace tw {

FireSensing fire_sensing;

// Not built yet: the fire rules.
void SenseNeighbours(int16_t /*x*/, int16_t /*y*/) {}
int16_t SideBalance() {
  return 0;
}
void FireStep() {}

}  // namespace tw
