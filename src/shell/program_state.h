// SPDX-License-Identifier: MIT
// Every variable of the system is zero when the program starts, and so is the
// machine (video memory, palette registers, interrupts, the active host); this puts them all
// back there, so a test can start from a fresh program.
#pragma once

namespace tw {

void ResetProgramState();

}  // namespace tw
