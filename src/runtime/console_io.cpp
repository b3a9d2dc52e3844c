// SPDX-License-Identifier: MIT
#include "runtime/console_io.h"

#include "platform/services.h"
#include "runtime/runtime_error.h"

namespace tw {

// Adds the error stop to the platform's console calls: a non-zero result goes to RuntimeErrorStop,
// which does not return, so a caller that gets control back knows the call reported success.
void ConsoleWrite(std::string_view text) {
  if (const int error = platform::WriteText(text); error != 0) {
    RuntimeErrorStop(error, "writing to the console");
  }
}

void ConsoleEndLine() {
  if (const int error = platform::EndLine(); error != 0) {
    RuntimeErrorStop(error, "writing to the console");
  }
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleEndLine();
}

std::string ConsoleReadLine() {
  std::string line;
  if (const int error = platform::ReadLine(line); error != 0) {
    RuntimeErrorStop(error, "reading from the console");
  }
  return line;
}

std::string RuleLine() {
  std::string rule;
  // Each pass appends one column but three UTF-8 bytes, so the result is 234 bytes long.
  for (int i = 0; i < 78; ++i) rule += "\u2500";
  return rule;
}

}  // namespace tw
