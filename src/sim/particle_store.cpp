#include "sim/particle_store.h"

namespace tw {

ParticleStore particles;

// Not built yet: the prompt, seeding and the population operations.
int16_t ParticleCountFromLine(std::string_view /*line*/) {
  return 1001;
}
void AskParticleCount() {
  particles.particle_count = 1001;
}
void SeedParticles(int16_t /*n*/) {}
void ResetParticles() {}
void AddParticles() {}
void RemoveParticles() {}

}  // namespace tw
