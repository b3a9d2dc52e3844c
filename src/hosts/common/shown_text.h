// SPDX-License-Identifier: MIT
// Text from a script or the command line, made safe to show in a message: a
// control character would otherwise move the cursor, hide what precedes it or
// pass for a line end.
#pragma once

#include <string>
#include <string_view>

namespace tw::hosts {

// The text with every control character escaped: \t, \n and \r by name, any
// other as \xHH (a NUL as \x00). Everything else is left as it is.
std::string ShownText(std::string_view text);

}  // namespace tw::hosts
