// SPDX-License-Identifier: MIT
// The state of a run as a host shows it: the particle count and the mode
// flags, as the system holds them. The entry point reads them from the
// system (SystemView), so the hosts never include the system's headers.
#pragma once

#include <cstdint>

namespace tw::hosts {

enum class Motion { kLiquid, kGas, kFire };

struct RunFlags {
  int32_t particle_count = 0;
  Motion motion = Motion::kLiquid;
  bool boil = false;
  bool drift = false;
  int drift_period = 0;
  bool paused = false;
  bool smoothed = false;
  bool blocked_colours = false;  // particles change colour when blocked
  bool marking = false;          // the first hundred particles marked
  bool glow = false;             // the tracer's glow

  bool operator==(const RunFlags&) const = default;
};

}  // namespace tw::hosts
