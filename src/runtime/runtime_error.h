// SPDX-License-Identifier: MIT
// The one failure exit: a failed console or file operation, or a screen that
// cannot be allocated, ends the program at once with the error's number.
#pragma once

#include <string_view>

namespace tw {

// What a layer above must undo before the program ends on an error: graphics
// and the mouse handler register their teardown when they start, so the
// error stop needs to know nothing about them.
using StopHook = void (*)();
void AddStopHook(StopHook hook);
void RemoveStopHook(StopHook hook);
void ClearStopHooks();

// Runs the registered hooks in the order they were registered, writes
// "Runtime error NNN at WHERE." and ends the program with the error number as
// its status. The normal teardown does not run.
[[noreturn]] void RuntimeErrorStop(int error_number, std::string_view where = "the program");

}  // namespace tw
