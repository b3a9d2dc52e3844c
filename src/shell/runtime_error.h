// The one failure exit: a failed console or file operation, or a screen that
// cannot be allocated, ends the program at once with the error's number.
#pragma once

#include <string_view>

namespace tw {

// Writes "Runtime error NNN at WHERE." and ends the program with the error
// number as its status; in graphics mode the mouse handler is removed and the
// display left first. The teardown does not run.
[[noreturn]] void RuntimeErrorStop(int error_number, std::string_view where = "the program");

}  // namespace tw
