// SPDX-License-Identifier: MIT
// The exit status with which an action stops the program.
#pragma once

#include <functional>

#include "runtime/program_exit.h"

namespace tw::testing {

inline constexpr int kDidNotStop = -1;

inline int StopStatus(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return kDidNotStop;
}

}  // namespace tw::testing
