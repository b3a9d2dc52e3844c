// SPDX-License-Identifier: MIT
// Trickleworks on a desktop: the run in a window, console lines from the
// terminal. Beyond the program's own exit statuses: kStatusNoWindow when no
// window can be opened, kStatusCannotRecord when the run cannot be recorded
// into the file TRICKLEWORKS_RECORD names (refused before the run starts) or
// the recording was lost during the run (the run goes on to its end).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/program_wiring.h"
#include "entry/system_checkpoints.h"
#include "hosts/common/record_target.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/gif_capture_encoder.h"
#include "hosts/scripted/run_recorder.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/sdl_window_host.h"
#include "platform/exit_statuses.h"
#include "platform/services.h"
#include "shell/startup_names.h"

namespace {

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

int Run(const std::vector<std::string>& args, const tw::hosts::WindowSettings& settings) {
  tw::hosts::RunRecorder recorder;  // outlives the host, which flushes into it
  if (settings.record_path) {
    if (const int refused = StartRecording(*settings.record_path, args, recorder); refused != 0)
      return refused;
  }
  tw::hosts::SdlWindowHost host(settings, tw::entry::ViewOfSystem());
  const FilesReadInto carried(recorder);
  if (recorder.is_open()) host.RecordInto(&recorder);
  host.CaptureWith(tw::hosts::GifCaptures());
  host.TravelWith(tw::entry::CheckpointsOfSystem());
  const int status = tw::entry::RunOnHost(host, args);
  if (recorder.is_open() && RecordingLost(host, recorder, *settings.record_path))
    return tw::kStatusCannotRecord;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args =
      tw::entry::ProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  const tw::hosts::WindowSettings settings = tw::hosts::WindowSettingsFromEnvironment();
  try {
    return Run(args, settings);
  } catch (const tw::hosts::WindowUnavailable& error) {
    return tw::entry::NoWindow("trickleworks", error.what(),
                               "run it on a graphical desktop, or set DISPLAY to an X server");
  }
}
