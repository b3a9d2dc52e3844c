// SPDX-License-Identifier: MIT
// Console operations that stop the program on failure, as every console
// operation of the system must.
#pragma once

#include <string>
#include <string_view>

namespace tw {

void ConsoleWrite(std::string_view text);
void ConsoleEndLine();
void ConsoleWriteLine(std::string_view text);
std::string ConsoleReadLine();

// The rule under the banner and at the end of the help: 78 box-drawing
// horizontals (code page 437's byte C4h, here in UTF-8).
std::string RuleLine();

}  // namespace tw
