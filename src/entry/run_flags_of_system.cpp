// SPDX-License-Identifier: MIT
#include "entry/run_flags_of_system.h"

#include "shell/mode_flag_values.h"
#include "sim/particle_store.h"

namespace tw::entry {

// Reads the particle store's count and the mode flags anew on every call.
hosts::RunFlags RunFlagsOfSystem() {
  return {particles.particle_count, ModeFlagValues()};
}

}  // namespace tw::entry
