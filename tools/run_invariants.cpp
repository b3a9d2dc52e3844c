// SPDX-License-Identifier: MIT
#include "run_invariants.h"

namespace tw::tools {

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
constexpr int32_t kLongestDriftPeriod = 20;
constexpr std::size_t kMakeCodes = 128;

std::string CountProblem(int32_t count) {
  if (count < 1 || count > kLargestParticleCount || count % 2 == 0)
    return "particle_count " + std::to_string(count) + " is not odd within 1..10001";
  return {};
}

std::string CursorProblem(int32_t x, int32_t y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
    return "the cursor (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the picture";
  return {};
}

// A particle moves only into a pixel that reads 0, and only a pixel whose
// offset x + 320 y lies inside the screen does: its column may lie off
// either side (the offset reaches into the next or previous row), its
// offset never outside.
std::string ParticleProblem(const RunSnapshot& s) {
  if (s.particle_x.size() <= static_cast<std::size_t>(s.particle_count) ||
      s.particle_y.size() <= static_cast<std::size_t>(s.particle_count))
    return "the particle arrays are shorter than the count";
  for (int32_t i = 1; i <= s.particle_count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const int32_t offset = int32_t{s.particle_x[index]} + kWidth * int32_t{s.particle_y[index]};
    if (offset < 0 || offset >= kWidth * kHeight) {
      return "particle " + std::to_string(i) + " at (" + std::to_string(s.particle_x[index]) +
             ", " + std::to_string(s.particle_y[index]) + ") lies outside the screens";
    }
  }
  return {};
}

std::string KeyProblem(const RunSnapshot& s) {
  for (std::size_t code = 0; code < s.key_down.size(); ++code) {
    const bool must_be_up = code >= kMakeCodes || s.released[code];
    if (must_be_up && s.key_down[code] != 0)
      return "key " + std::to_string(code) + " is down after its break code";
  }
  return {};
}

}  // namespace

std::string BrokenInvariant(const RunSnapshot& s) {
  if (std::string problem = CountProblem(s.particle_count); !problem.empty()) return problem;
  if (std::string problem = CursorProblem(s.cursor_x, s.cursor_y); !problem.empty()) return problem;
  if (s.drift_period < 1 || s.drift_period > kLongestDriftPeriod)
    return "drift_period " + std::to_string(s.drift_period) + " is not within 1..20";
  if (std::string problem = ParticleProblem(s); !problem.empty()) return problem;
  return KeyProblem(s);
}

}  // namespace tw::tools
