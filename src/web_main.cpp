// Trickleworks in a web page: the program with the web host, run after run.
// The page starts it as  main SPEED HOLD [ARGUMENT]:  frames per second (0:
// unpaced) and the boundary at which the picture holds (0: never), then the
// program's own command line. When a run ends, the page gives the next
// command line.
#include <algorithm>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "hosts/web/page_arguments.h"
#include "hosts/web/web_host.h"
#include "hosts/window/window_settings.h"
#include "input/cursor.h"
#include "platform/host.h"
#include "shell/drawing_colours.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/scene_snapshot.h"
#include "shell/window_title.h"

namespace {

tw::hosts::WebSettings SettingsFrom(const tw::hosts::PageArguments& page) {
  tw::hosts::WebSettings settings;
  settings.frames_per_second = page.frames_per_second;
  settings.hold_boundary = page.hold_boundary;
  return settings;
}

tw::hosts::SystemView ViewOfSystem() {
  return {tw::ComposeWindowTitle,
          [] {
            return tw::hosts::CursorPosition{tw::cursor.cursor_x, tw::cursor.cursor_y};
          },
          tw::SceneWithoutParticles};
}

// As trickleworks-scene import chooses: picture colours leave the program's
// own drawing colours their usual entries where they can, and the entries
// they do not take keep the built-in palette. Building that palette touches
// the program's state, so this runs before the first run's fresh start.
tw::hosts::ImportChoices ImportChoicesOfTheProgram() {
  tw::BuildDefaultPalette();
  tw::hosts::ImportChoices choices;
  std::copy(tw::palette_state.palette.begin(), tw::palette_state.palette.end(),
            choices.base_palette.begin());
  choices.drawing_indices = tw::DrawingColourIndices();
  tw::ResetProgramState();
  return choices;
}

}  // namespace

int main(int argc, char** argv) {
  // The host outlives every run; it is large, so it does not live on the stack.
  const tw::hosts::PageArguments page = tw::hosts::ReadPageArguments(argc, argv);
  static tw::hosts::WebHost host(SettingsFrom(page), ViewOfSystem(), ImportChoicesOfTheProgram());
  std::vector<std::string> args = page.command_line;
  for (;;) {
    // A fresh program each run: the reset below lets the host go too.
    tw::platform::SetActiveHost(&host);
    host.BeginRun(args);
    const int status = tw::RunProgram(args);
    args = host.NextCommandLine(status);
    tw::ResetProgramState();
  }
}
