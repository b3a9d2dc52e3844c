// SPDX-License-Identifier: MIT
// The particles: fixed structure-of-arrays storage for 10001 of them, indexed
// from 1, the live count, the conversion of the typed count, the start
// positions and the three operations that change the population between
// passes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tw {

inline constexpr int kParticleCapacity = 10001;

struct ParticleStore {
  // Index 0 is never used, so indices read as the particle numbers do.
  std::array<int16_t, kParticleCapacity + 1> particle_x{};
  std::array<int16_t, kParticleCapacity + 1> particle_y{};
  std::array<uint8_t, kParticleCapacity + 1> particle_heat{};
  int16_t particle_count = 0;  // odd, 1..10001 once asked
};
extern ParticleStore particles;

// The count a typed line gives (the prompt's conversion and limits).
int16_t ParticleCountFromLine(std::string_view line);

// Particle i + 1, or particle 1 after the last of `count` live particles.
constexpr int16_t SuccessorAmong(int16_t i, int16_t count) {
  return i < count ? static_cast<int16_t>(i + 1) : int16_t{1};
}

inline int16_t Successor(int16_t i) {
  return SuccessorAmong(i, particles.particle_count);
}

// Places particles 1..n at their start positions; in fire mode they start
// in a block at fire_column (the cursor's column).
void SeedParticles(int16_t n, int16_t fire_column);
void ResetParticles(int16_t fire_column);
void AddParticles();
void RemoveParticles();

}  // namespace tw
