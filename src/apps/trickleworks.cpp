// SPDX-License-Identifier: MIT
// Trickleworks on a desktop: the run in a window, console lines from the
// terminal. Beyond the program's own exit statuses: kStatusNoWindow when no
// window can be opened, kStatusCannotRecord when the run cannot be recorded
// into the file TRICKLEWORKS_RECORD names (refused before the run starts) or
// the recording was lost during the run (the run goes on to its end),
// kStatusHostOutOfMemory when memory runs out during the run.
// --help and --version as the first argument are the host's, answered before
// the program starts; the program itself takes /? for its help pages, and a
// file named --help is still opened as ./--help.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "entry/program_wiring.h"
#include "entry/system_checkpoints.h"
#include "hosts/common/record_target.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/gif_capture_encoder.h"
#include "hosts/scripted/run_recorder.h"
#include "hosts/window/dropped_file.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/sdl_window_host.h"
#include "platform/exit_statuses.h"
#include "platform/services.h"
#include "shell/program_state.h"
#include "shell/startup_names.h"

namespace {

constexpr const char* kUsage =
    "usage: trickleworks [BACKGROUND]\n"
    "       trickleworks /?\n"
    "       trickleworks --help | --version\n"
    "\n"
    "Pours a water-like substance into a picture in a window. The particle count\n"
    "is asked on the terminal; the run ends with Esc or by closing the window.\n"
    "\n"
    "  BACKGROUND  a background image file (.raw; trickleworks-scene import makes\n"
    "              one from a PNG or JPEG); without it, an empty frame\n"
    "  /?          the program's own help pages\n"
    "  --help      this text;  --version  the version\n"
    "\n"
    "A background file named --help or --version is opened as ./--help.\n"
    "Dropping a picture or a .raw on the window starts the run again on it.\n"
    "In the window, F1 shows the keys. Settings from the environment:\n"
    "TRICKLEWORKS_SPEED, TRICKLEWORKS_ASPECT, TRICKLEWORKS_FULLSCREEN,\n"
    "TRICKLEWORKS_RECORD, TRICKLEWORKS_FONT. See trickleworks(6).\n";

// The host's own options, or nothing: what is printed, when one is given.
const char* HostOption(int argc, char** argv) {
  if (argc < 2) return nullptr;
  if (std::strcmp(argv[1], "--help") == 0) return kUsage;
  if (std::strcmp(argv[1], "--version") == 0) return "trickleworks " TRICKLEWORKS_VERSION "\n";
  return nullptr;
}

int CannotRecord(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "trickleworks: cannot record into %s: %s\n", path.c_str(), why.c_str());
  return tw::kStatusCannotRecord;
}

// Everything that would make the recording wrong is refused before the file
// is opened, so a refusal changes nothing on disk. Returns 0 or the status.
int StartRecording(const std::string& path, const std::vector<std::string>& args,
                   tw::hosts::RunRecorder& recorder) {
  std::vector<std::string> read_names{tw::kPaletteFileName};
  if (!args.empty()) read_names.insert(read_names.begin(), args[0]);
  if (const auto clash = tw::hosts::FileTheRecordingWouldOverwrite(path, read_names)) {
    return CannotRecord(path, "it is the same file as " + *clash +
                                  ", which the run reads; record into another file");
  }
  if (!args.empty() && !tw::hosts::ScriptLineCanHold(args[0])) {
    return CannotRecord(path,
                        "the argument holds a line feed or ends in a carriage return, which a "
                        "replay script cannot hold");
  }
  if (const int error = recorder.Open(path); error != 0) {
    return CannotRecord(path,
                        error == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(error));
  }
  if (!args.empty()) recorder.Argument(args[0]);
  return 0;
}

// A recording lost during the run: the run went on, but a script must see it.
bool RecordingLost(const tw::hosts::SdlWindowHost& host, tw::hosts::RunRecorder& recorder,
                   const std::string& path) {
  const std::string closing = recorder.Close();
  if (host.RecordingLost()) return true;  // already reported when it happened
  if (closing.empty()) return false;
  std::fprintf(stderr, "trickleworks: the recording in %s is incomplete: %s\n", path.c_str(),
               closing.c_str());
  return true;
}

// The files the run reads go into its recording, for as long as it runs.
struct FilesReadInto {
  explicit FilesReadInto(tw::hosts::RunRecorder& recorder) {
    if (!recorder.is_open()) return;
    tw::platform::ObserveFileOpens(
        [&recorder](const std::string& name) { recorder.FileRead(name); });
  }
  ~FilesReadInto() { tw::platform::ObserveFileOpens({}); }
  FilesReadInto(const FilesReadInto&) = delete;
  FilesReadInto& operator=(const FilesReadInto&) = delete;
};

// The n-th run of this process is recorded in the file TRICKLEWORKS_RECORD
// names when n is 1, and beside it, with -n before its extension, after: one
// script a run, each of which replays exactly.
std::string RecordingOfRun(const std::string& path, int run) {
  if (run == 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool has_extension =
      dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
  const std::string mark = "-" + std::to_string(run);
  return has_extension ? path.substr(0, dot) + mark + path.substr(dot) : path + mark;
}

// What a run leaves for the next: the file dropped on it, and the particle
// count it was given.
struct RunEnd {
  int status = 0;
  std::optional<tw::hosts::SdlWindowHost::Drop> drop;
  std::optional<std::string> first_line;
};

// What the run before left, for this one.
struct RunStart {
  int number = 1;
  std::optional<std::string> line_to_type;
  std::string notice;
};

RunEnd Run(const std::vector<std::string>& args, tw::hosts::WindowSettings settings,
           const RunStart& start, const std::string& import_folder,
           const tw::hosts::ImportChoices& choices) {
  RunEnd end;
  if (settings.record_path)
    settings.record_path = RecordingOfRun(*settings.record_path, start.number);
  tw::hosts::RunRecorder recorder;  // outlives the host, which flushes into it
  if (settings.record_path) {
    if (const int refused = StartRecording(*settings.record_path, args, recorder); refused != 0) {
      end.status = refused;
      return end;
    }
  }
  tw::hosts::SdlWindowHost host(settings, tw::entry::ViewOfSystem());
  const FilesReadInto carried(recorder);
  if (recorder.is_open()) host.RecordInto(&recorder);
  host.CaptureWith(tw::hosts::GifCaptures());
  host.TakeDroppedFiles(import_folder, choices);
  host.TravelWith(tw::entry::CheckpointsOfSystem());
  if (start.line_to_type) host.TypeFirstLine(*start.line_to_type);
  if (!start.notice.empty()) host.Notice(start.notice);
  end.status = tw::entry::RunOnHost(host, args);
  end.drop = host.drop();
  end.first_line = host.first_line_read();
  if (recorder.is_open() && end.drop) {
    recorder.Comment(
        "the run ended for a file dropped on the window; the next run is recorded in " +
        RecordingOfRun(*settings.record_path, start.number + 1));
  }
  if (recorder.is_open() && RecordingLost(host, recorder, *settings.record_path)) {
    end.status = tw::kStatusCannotRecord;
    end.drop.reset();  // a run the script would not replay ends the program
  }
  return end;
}

// On the terminal above the next run's banner, and for its first seconds in
// the title.
std::string SayWhatWasDropped(const tw::hosts::SdlWindowHost::Drop& drop) {
  using tw::hosts::ShownText;
  if (drop.report.empty()) {
    std::printf("trickleworks: the next run starts on %s, dropped on the window\n",
                ShownText(drop.path).c_str());
    std::fflush(stdout);
    return "opened " + ShownText(drop.argument);
  }
  std::printf("trickleworks: %s, dropped on the window, imported as %s:\n",
              ShownText(drop.path).c_str(), ShownText(drop.argument).c_str());
  std::string notice = "imported:";
  for (std::size_t i = 0; i < drop.report.size(); ++i) {
    std::printf("  %s\n", drop.report[i].c_str());
    notice += (i == 0 ? " " : "; ") + drop.report[i];
  }
  std::fflush(stdout);
  return notice;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* answer = HostOption(argc, argv)) {
    std::fputs(answer, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::vector<std::string> args =
      tw::entry::ProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  const tw::hosts::WindowSettings settings = tw::hosts::WindowSettingsFromEnvironment();
  // Before any run: working the choices out resets the program's state.
  const tw::hosts::ImportChoices choices = tw::entry::ImportChoicesOfTheProgram();
  const std::string import_folder =
      tw::hosts::ImportFolder([](const char* name) { return std::getenv(name); });
  RunStart start;
  try {
    for (;;) {
      RunEnd end = Run(args, settings, start, import_folder, choices);
      if (!end.drop) return end.status;
      start.notice = SayWhatWasDropped(*end.drop);
      start.line_to_type = std::move(end.first_line);
      ++start.number;
      args = tw::entry::ProgramArguments({std::move(end.drop->argument)});
      tw::ResetProgramState();  // a fresh program each run
    }
  } catch (const tw::hosts::WindowUnavailable& error) {
    return tw::entry::NoWindow("trickleworks", error.what(),
                               "run it on a graphical desktop, or set DISPLAY to an X server");
  } catch (const std::bad_alloc&) {
    return tw::entry::OutOfMemory("trickleworks");
  }
}
