/*
 * Reports a fatal error in a fixed order: graphics mode is left first, then the text goes out, and
 * EndProgram comes last because control must not return to the caller.
 */
#include "shell/runtime_error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "gfx/screen.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "shell/program_exit.h"

namespace tw {

namespace {

std::string RuntimeErrorMessage(int error_number, std::string_view where) {
  char digits[16];
  // Pads to three digits, so 5 becomes "005"; longer numbers keep all their digits.
  std::snprintf(digits, sizeof digits, "%03d", error_number);
  return std::string("Runtime error ") + digits + " at " + std::string(where) + ".";
}

}  // namespace

void RuntimeErrorStop(int error_number, std::string_view where) {
  if (screens.graphics_active) {
    RemoveMouse();
    LeaveGraphics();
  }
  const std::string message = RuntimeErrorMessage(error_number, where);
  // EndLine is tried only after WriteText succeeds.
  if (platform::WriteText(message) != 0 || platform::EndLine() != 0) {
    // The console itself failed; standard error may still reach the user.
    const std::string line = message + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }
  EndProgram(error_number);
}

}  // namespace tw
