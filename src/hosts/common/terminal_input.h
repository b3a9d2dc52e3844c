// SPDX-License-Identifier: MIT
// Console line input from standard input, for the interactive host.
#pragma once

#include <string>

namespace tw::hosts {

// Reads one line without its line feed; the terminal does the echo. End of
// input reads as an empty line. Returns 0 or the errno of a failed read.
int ReadTerminalLine(std::string& line);

}  // namespace tw::hosts
