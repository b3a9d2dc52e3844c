// Trickleworks on a desktop: the run in a window, console lines from the
// terminal. Beyond the program's own exit statuses: kStatusNoWindow when no
// window can be opened, kStatusCannotRecord when the recording cannot be made.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/window/picture_window.h"
#include "hosts/window/run_recorder.h"
#include "hosts/window/sdl_window_host.h"
#include "hosts/window/window_settings.h"
#include "input/cursor.h"
#include "platform/exit_statuses.h"
#include "shell/program.h"
#include "shell/scene_snapshot.h"
#include "shell/window_title.h"

namespace {

// Turns the command line and the environment into one program run. main collects both, Run builds
// the window host and optional recorder around them, and the status from RunProgram becomes the
// exit status. The host reads the title, cursor and scene through the callbacks bundled here.
tw::hosts::SystemView ViewOfSystem() {
  return {tw::ComposeWindowTitle,
          [] {
            return tw::hosts::CursorPosition{tw::cursor.cursor_x, tw::cursor.cursor_y};
          },
          tw::SceneWithoutParticles};
}

int Run(const std::vector<std::string>& args, const tw::hosts::WindowSettings& settings) {
  tw::hosts::SdlWindowHost host(settings, ViewOfSystem());
  tw::hosts::RunRecorder recorder;
  if (settings.record_path) {
    // Open comes before the host is made active, so a recording that fails ends the run before
    // RunProgram starts.
    if (const int error = recorder.Open(*settings.record_path); error != 0) {
      std::fprintf(stderr, "trickleworks: cannot record into %s: %s\n",
                   settings.record_path->c_str(), std::strerror(error));
      return tw::kStatusCannotRecord;
    }
    if (!args.empty()) recorder.Argument(args[0]);
    host.RecordInto(&recorder);
  }
  tw::platform::SetActiveHost(&host);
  const int status = tw::RunProgram(args);
  // The services keep a bare pointer to this local host; null puts the quiet host back before it
  // is destroyed.
  tw::platform::SetActiveHost(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tw::hosts::WindowSettings settings = tw::hosts::WindowSettingsFromEnvironment();
  try {
    return Run(args, settings);
  } catch (const tw::hosts::WindowUnavailable& error) {
    // The exception skipped the reset in Run and unwinding has already destroyed the host, so the
    // active pointer must be replaced here too.
    tw::platform::SetActiveHost(nullptr);
    std::fprintf(stderr,
                 "trickleworks: cannot open a window (%s); run it on a graphical desktop, or set "
                 "DISPLAY to an X server\n",
                 error.what());
    return tw::kStatusNoWindow;
  }
}
