// SPDX-License-Identifier: MIT
// The system's checkpoints and its frame, as a host's history asks for them.
#pragma once

#include "hosts/common/run_history.h"

namespace tw::entry {

hosts::SystemCheckpoints CheckpointsOfSystem();

}  // namespace tw::entry
