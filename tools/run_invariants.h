// SPDX-License-Identifier: MIT
// What must hold of a run's state at every frame boundary, whatever the input:
// checked live by the whole-run fuzz target and on state dumps by the soak.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tw::tools {

inline constexpr int kLargestParticleCount = 10001;

struct RunSnapshot {
  int32_t particle_count = 0;
  int32_t cursor_x = 0;
  int32_t cursor_y = 0;
  int32_t drift_period = 0;
  // Indexed by particle number, 1..10001 (index 0 unused).
  std::span<const int16_t> particle_x;
  std::span<const int16_t> particle_y;
  std::span<const uint8_t> key_down;  // 256 entries
  // Make codes whose last byte to the keyboard handler was their break code.
  std::array<bool, 128> released{};
};

// Describes the first invariant the snapshot breaks, or is empty.
std::string BrokenInvariant(const RunSnapshot& snapshot);

}  // namespace tw::tools
