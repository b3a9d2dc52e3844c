// SPDX-License-Identifier: MIT
// Ctrl+C at the terminal while a window is open ends the run as Esc does, so
// the teardown and the credits still follow: the signal is only noted, and
// the host asks for the quit key at its next boundary.
#pragma once

namespace tw::hosts {

void CatchInterruptSignal();    // from now on SIGINT is noted
void RestoreInterruptSignal();  // SIGINT does what it did before
bool InterruptSignalled();

}  // namespace tw::hosts
