// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host.h"
#include "platform/services.h"

namespace tw::platform {

void PrepareConsole() {
  // A closed pipe must show up as a failed write, not kill the program.
  std::signal(SIGPIPE, SIG_IGN);
}

int WriteText(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int EndLine() {
  return WriteText("\n");
}

int ReadLine(std::string& line) {
  return ActiveHost().ReadLine(line);
}

void DiscardTypedKeys() {
  ActiveHost().DiscardTypedInput();
}

void FrameBoundary() {
  ActiveHost().FrameBoundary();
}

}  // namespace tw::platform
