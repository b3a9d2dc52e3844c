// SPDX-License-Identifier: MIT
#include "runtime/runtime_error.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/services.h"
#include "runtime/program_exit.h"

namespace tw {

namespace {

// Only the mouse handler and graphics register; room for a few more.
constexpr std::size_t kHookCapacity = 8;

struct StopHooks {
  std::array<StopHook, kHookCapacity> hooks{};
  std::size_t count = 0;
};
StopHooks stop_hooks;

std::string RuntimeErrorMessage(int error_number, std::string_view where) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", error_number);
  return std::string("Runtime error ") + digits + " at " + std::string(where) + ".";
}

// Hooks are taken off before they run, so one that fails cannot run twice.
void RunStopHooks() {
  const StopHooks pending = stop_hooks;
  stop_hooks = {};
  for (std::size_t i = 0; i < pending.count; ++i) pending.hooks[i]();
}

}  // namespace

void AddStopHook(StopHook hook) {
  RemoveStopHook(hook);
  if (stop_hooks.count < kHookCapacity) stop_hooks.hooks[stop_hooks.count++] = hook;
}

void RemoveStopHook(StopHook hook) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < stop_hooks.count; ++i) {
    if (stop_hooks.hooks[i] != hook) stop_hooks.hooks[kept++] = stop_hooks.hooks[i];
  }
  stop_hooks.count = kept;
}

void ClearStopHooks() {
  stop_hooks = {};
}

void RuntimeErrorStop(int error_number, std::string_view where) {
  RunStopHooks();
  const std::string message = RuntimeErrorMessage(error_number, where);
  if (platform::WriteText(message) != 0 || platform::EndLine() != 0) {
    // The console itself failed; standard error may still reach the user.
    const std::string line = message + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }
  EndProgram(error_number);
}

}  // namespace tw
