// SPDX-License-Identifier: MIT
// The program's entry and exit: banner, command line, the run between its
// set-up and teardown, and the credits. Returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace tw {

// args are the command-line arguments without the program name, as the
// platform hands them over (platform::HandOverArguments). The active platform
// host must be set before.
int RunProgram(const std::vector<std::string>& args);

}  // namespace tw
