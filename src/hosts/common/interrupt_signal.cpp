// SPDX-License-Identifier: MIT
#include "hosts/common/interrupt_signal.h"

#include <signal.h>

#include <csignal>

namespace tw::hosts {
namespace {

volatile std::sig_atomic_t interrupt_signalled = 0;
struct sigaction previous_interrupt_action {};

// Only sets a flag, since little else may be done inside a signal handler.
extern "C" void NoteInterruptSignal(int /*signal*/) {
  interrupt_signalled = 1;
}

}  // namespace

void CatchInterruptSignal() {
  // Cleared before the handler is installed, so a signal arriving right after that is not wiped
  // out.
  interrupt_signalled = 0;
  struct sigaction action {};
  action.sa_handler = NoteInterruptSignal;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted resume after the signal instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_interrupt_action);
}

void RestoreInterruptSignal() {
  sigaction(SIGINT, &previous_interrupt_action, nullptr);
}

bool InterruptSignalled() {
  return interrupt_signalled != 0;
}

}  // namespace tw::hosts
