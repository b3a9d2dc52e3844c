// SPDX-License-Identifier: MIT
// Runs a piece of work in a child process with a time limit, so that work
// which blocks fails its test instead of hanging it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tw::hosts {

// What work() returned in the child, or nothing when it did not end within
// the time (the child is then killed).
inline std::optional<std::string> InChildProcess(const std::function<std::string()>& work,
                                                 int seconds) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string result = work();
    const ssize_t written = write(ends[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::optional<std::string> result;
  pollfd readable{ends[0], POLLIN, 0};
  if (child > 0 && poll(&readable, 1, seconds * 1000) == 1) {
    result.emplace();
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
      result->append(buffer, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  if (child > 0) {
    if (!result) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.reset();
  }
  return result;
}

}  // namespace tw::hosts
