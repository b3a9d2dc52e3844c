// SPDX-License-Identifier: MIT
#include "entry/system_checkpoints.h"

#include "shell/checkpoint.h"
#include "shell/main_loop.h"

namespace tw::entry {

hosts::SystemCheckpoints CheckpointsOfSystem() {
  return {CheckpointBytes(), SaveCheckpoint, RestoreCheckpoint, RunFrame};
}

}  // namespace tw::entry
