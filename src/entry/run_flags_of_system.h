// SPDX-License-Identifier: MIT
// The system's count and mode flags as the hosts show them on the status
// line, for the view of the system the entry points give a host.
#pragma once

#include "hosts/common/run_flags.h"

namespace tw::entry {

hosts::RunFlags RunFlagsOfSystem();

}  // namespace tw::entry
