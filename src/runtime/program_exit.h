// SPDX-License-Identifier: MIT
// Ending the program from anywhere: the exit travels up to the entry point as
// an exception, so the host gets to close its window and the entry point
// returns the status.
#pragma once

namespace tw {

struct ProgramExit {
  int status;
};

[[noreturn]] inline void EndProgram(int status) {
  throw ProgramExit{status & 0xFF};
}

}  // namespace tw
