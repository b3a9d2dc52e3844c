// SPDX-License-Identifier: MIT
#include "hosts/common/terminal_input.h"

#include <unistd.h>

#include <cerrno>

namespace tw::hosts {

namespace {
// No reader looks further into a line than this; the rest is read and dropped
// so memory stays bounded whatever arrives.
constexpr std::size_t kLongestKeptLine = 4096;
}  // namespace

int ReadTerminalLine(std::string& line) {
  line.clear();
  // One byte at a time, so nothing after the line end is taken from the
  // descriptor: what follows stays for the next reader.
  for (;;) {
    char c = 0;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0 || c == '\n') return 0;
    if (line.size() < kLongestKeptLine) line.push_back(c);
  }
}

}  // namespace tw::hosts
