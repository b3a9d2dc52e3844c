// SPDX-License-Identifier: MIT
// trickleworks-replay [--window] SCRIPT: runs the whole program from a replay
// script, writing the console output to standard output and dumps and
// pictures where the script asks, and exits with the program's own status.
// Headless and unpaced by default; with --window the run is shown in a window,
// paced like a live run (the window settings apply; its keys and pointer are
// ignored, closing it ends the run as Esc does). trickleworks-replay --version
// prints the version.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "entry/program_wiring.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/gif_capture_encoder.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/script_file.h"
#include "hosts/scripted/scripted_host.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/replay_window_host.h"
#include "platform/exit_statuses.h"
#include "shell/state_dump.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: trickleworks-replay [--window] SCRIPT\n"
               "       trickleworks-replay --version\n");
  return tw::kStatusBadScript;
}

// The scripted host behind a window that shows the run.
int RunInWindow(tw::hosts::ScriptedHost& scripted, const std::vector<std::string>& args) {
  try {
    tw::hosts::ReplayWindowHost window(scripted, tw::hosts::WindowSettingsFromEnvironment(),
                                       tw::entry::ViewOfSystem());
    window.CaptureWith(tw::hosts::GifCaptures());
    return tw::entry::RunOnHost(window, args);
  } catch (const tw::hosts::WindowUnavailable& error) {
    return tw::entry::NoWindow(
        "trickleworks-replay", error.what(),
        "run it on a graphical desktop, set DISPLAY to an X server, or replay without --window");
  }
}

int Replay(const std::string& script_name, tw::hosts::ReplayScript script, bool in_window) {
  std::vector<std::string> args;
  if (script.argument) args.push_back(*script.argument);
  args = tw::entry::ProgramArguments(std::move(args));
  tw::hosts::ScriptedHost host(std::move(script), tw::WriteStateDump);
  int status = 0;
  int unused = 0;
  try {
    if (in_window) {
      status = RunInWindow(host, args);
    } else {
      status = tw::entry::RunOnHost(host, args);
    }
    unused = host.FirstUnusedLine();
    host.FinishCaptures();  // what a capture the run outlived took so far
  } catch (const tw::hosts::ReplayOutputError& error) {
    std::fprintf(stderr, "trickleworks-replay: %s\n", error.what());
    return tw::kStatusOutputFailed;
  } catch (const tw::hosts::ReplayLineRefused& error) {
    std::fprintf(stderr, "trickleworks-replay: %s:%d: %s\n", script_name.c_str(), error.line_number,
                 error.what());
    return tw::kStatusBadScript;
  }
  if (in_window && status == tw::kStatusNoWindow) return status;  // the run never started
  if (unused != 0) {
    std::fprintf(stderr, "trickleworks-replay: %s: the run ended before line %d was carried out\n",
                 script_name.c_str(), unused);
  }
  return status;
}

int ReplayMain(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("trickleworks-replay %s\n", TRICKLEWORKS_VERSION);
    return 0;
  }
  const bool in_window = argc == 3 && std::strcmp(argv[1], "--window") == 0;
  if (argc != 2 && !in_window) return Usage();
  const char* script_path = argv[argc - 1];
  const std::string script_name = tw::hosts::ShownText(script_path);
  std::string text;
  if (const std::string why = tw::hosts::ReadScriptFile(script_path, text); !why.empty()) {
    std::fprintf(stderr, "trickleworks-replay: %s: cannot be read as a script: %s\n",
                 script_name.c_str(), why.c_str());
    return tw::kStatusBadScript;
  }
  auto parsed = tw::hosts::ParseReplayScript(text);
  if (auto* error = std::get_if<tw::hosts::ScriptError>(&parsed)) {
    std::fprintf(stderr, "trickleworks-replay: %s:%d: %s\n", script_name.c_str(),
                 error->line_number, error->message.c_str());
    return tw::kStatusBadScript;
  }
  return Replay(script_name, std::move(std::get<tw::hosts::ReplayScript>(parsed)), in_window);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return ReplayMain(argc, argv);
  } catch (const std::bad_alloc&) {
    return tw::entry::OutOfMemory("trickleworks-replay");
  }
}
