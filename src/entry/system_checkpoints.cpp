// SPDX-License-Identifier: MIT
#include "entry/system_checkpoints.h"

#include "input/keyboard.h"
#include "shell/checkpoint.h"
#include "shell/main_loop.h"

namespace tw::entry {

// The checkpoint size is fixed here; saving, restoring, running a frame and testing for a held key
// are functions called later.
hosts::SystemCheckpoints CheckpointsOfSystem() {
  return {CheckpointBytes(), SaveCheckpoint, RestoreCheckpoint, RunFrame,
          [](uint8_t make) { return keyboard.key_down[make] != 0; }};
}

}  // namespace tw::entry
