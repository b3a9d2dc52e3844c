// SPDX-License-Identifier: MIT
#include "platform/host.h"

#include <termios.h>
#include <unistd.h>

namespace tw::platform {
namespace {

// Used before a real host is chosen, and by unit tests: no console input,
// nothing to show, nothing to pace.
class QuietHost final : public Host {
 public:
  int ReadLine(std::string& line) override {
    line.clear();
    return 0;
  }
};

QuietHost quiet_host;
Host* active_host = &quiet_host;

}  // namespace

void Host::DiscardTypedInput() {
  // The original drained the BIOS key buffer; on a terminal the same thing is
  // dropping what was typed there while the picture had the keyboard.
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

Host& ActiveHost() {
  return *active_host;
}

void SetActiveHost(Host* host) {
  active_host = host != nullptr ? host : &quiet_host;
}

}  // namespace tw::platform
