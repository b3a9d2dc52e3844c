// SPDX-License-Identifier: MIT
// The three help pages of "/?"; ends the program with status 1.
#pragma once

namespace tw {

[[noreturn]] void ShowHelp();

}  // namespace tw
