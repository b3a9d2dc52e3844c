// SPDX-License-Identifier: MIT
#include "shell/credits.h"

#include "runtime/console_io.h"

namespace tw {

void WriteCredits() {
  static constexpr const char* kLines[] = {
      "",
      "",
      "Programmers need food too, you know, so if you liked this program, buy ",
      "a donut (a nice one please, and not too greasy), and send it",
      "to me, at:",
      // The address is an invention: nobody collects donuts there.
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
      "  The Trickleworks Team",
      "  12 Nowhere Lane, Flat 0",
      "  Imaginary Bay  00000",
      "  Republic of Elsewhere",
  };
  for (const char* line : kLines) ConsoleWriteLine(line);
}

}  // namespace tw
