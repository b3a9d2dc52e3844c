// SPDX-License-Identifier: MIT
// The state of a run as a host shows it: the particle count and the value of
// each mode flag (platform/mode_flags.h), as the system holds them. The entry
// point reads them from the system (SystemView), so the hosts never include
// the system's headers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mode_flags.h"

namespace tw::hosts {

enum class Motion { kLiquid, kGas, kFire };

struct RunFlags {
  int32_t particle_count = 0;
  std::array<int32_t, kModeFlagCount> modes{};  // by ModeFlag; a switch is 0 or 1

  int32_t operator[](ModeFlag flag) const { return modes[IndexOf(flag)]; }
  int32_t& operator[](ModeFlag flag) { return modes[IndexOf(flag)]; }
  bool operator==(const RunFlags&) const = default;
};

// Fire is a motion of its own; otherwise gravity makes a liquid, and without
// it the particles are a gas.
inline Motion MotionOf(const RunFlags& flags) {
  if (flags[ModeFlag::kFire] != 0) return Motion::kFire;
  return flags[ModeFlag::kGravity] != 0 ? Motion::kLiquid : Motion::kGas;
}

}  // namespace tw::hosts
