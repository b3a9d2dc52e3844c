// SPDX-License-Identifier: MIT
#include "entry/program_wiring.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "entry/run_flags_of_system.h"
#include "gfx/palette.h"
#include "input/cursor.h"
#include "platform/exit_statuses.h"
#include "platform/services.h"
#include "shell/drawing_colours.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/scene_snapshot.h"
#include "shell/window_title.h"

namespace tw::entry {

// Connects hosts to the program's global state. The view holds functions, not values, so a host
// reads the state as it is when it asks. RunOnHost makes a host the active one for the length of a
// run, and ImportChoicesOfTheProgram borrows the same state to build a palette.
hosts::SystemView ViewOfSystem() {
  return {ComposeWindowTitle,
          [] {
            return hosts::CursorPosition{cursor.cursor_x, cursor.cursor_y};
          },
          SceneWithoutParticles, RunFlagsOfSystem};
}

hosts::ImportChoices ImportChoicesOfTheProgram() {
  // Overwrites the global palette and the reset below clears program state, so this belongs before
  // or between runs, never during one.
  BuildDefaultPalette();
  hosts::ImportChoices choices;
  // Copied out before ResetProgramState, which would discard the palette just built.
  std::copy(palette_state.palette.begin(), palette_state.palette.end(),
            choices.base_palette.begin());
  choices.drawing_indices = DrawingColourIndices();
  ResetProgramState();
  return choices;
}

std::vector<std::string> ProgramArguments(std::vector<std::string> host_arguments) {
  return platform::HandOverArguments(std::move(host_arguments));
}

int RunOnHost(platform::Host& host, const std::vector<std::string>& args) {
  platform::SetActiveHost(&host);
  try {
    const int status = RunProgram(args);
    platform::SetActiveHost(nullptr);
    return status;
  } catch (...) {
    // The active host is cleared on this path too, so no pointer remains to a host the caller may
    // destroy while the exception unwinds.
    platform::SetActiveHost(nullptr);
    throw;
  }
}

int NoWindow(const char* program, const char* reason, const char* advice) {
  std::fprintf(stderr, "%s: cannot open a window (%s); %s\n", program, reason, advice);
  return kStatusNoWindow;
}

int OutOfMemory(const char* program) {
  std::fputs(program, stderr);
  std::fputs(": out of memory: the run cannot go on\n", stderr);
  return kStatusHostOutOfMemory;
}

}  // namespace tw::entry
