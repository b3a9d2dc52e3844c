// SPDX-License-Identifier: MIT
// Trickleworks in a web page: the program with the web host, run after run.
// The page starts it as  main SPEED HOLD [ARGUMENT]:  frames per second (0:
// unpaced) and the boundary at which the picture holds (0: never), then the
// program's own command line. When a run ends, the page gives the next
// command line.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "entry/page_playback.h"
#include "entry/page_recording.h"
#include "entry/program_wiring.h"
#include "entry/system_checkpoints.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/run_recorder.h"
#include "hosts/scripted/script_file.h"
#include "hosts/web/page_arguments.h"
#include "hosts/web/wasm_contract.h"
#include "hosts/web/web_host.h"
#include "platform/file_reading.h"
#include "platform/services.h"
#include "shell/program_state.h"

namespace {

tw::hosts::WebSettings SettingsFrom(const tw::hosts::PageArguments& page) {
  tw::hosts::WebSettings settings;
  settings.frames_per_second = page.frames_per_second;
  settings.hold_boundary = page.hold_boundary;
  return settings;
}

// Each run is recorded, as the window's TRICKLEWORKS_RECORD does, for the
// page's "Save recording".
constexpr const char* kRecordingPath = "/trickleworks-recording.txt";
tw::hosts::RunRecorder recorder;
std::vector<uint8_t> saved_recording;

void RecordRun(const std::vector<std::string>& args) {
  if (recorder.Open(kRecordingPath) != 0) return;
  if (!args.empty()) recorder.Argument(args[0]);
  tw::platform::ObserveFileOpens([](const std::string& name) { recorder.FileRead(name); });
}

tw::hosts::WebHost* the_host = nullptr;
// A recording the page opened: played by the next run.
std::unique_ptr<tw::entry::PagePlayback> pending_playback;
std::unique_ptr<tw::entry::PagePlayback> playback;
// The recording being read, between the page's pieces of it.
std::unique_ptr<tw::entry::PageRecordingReader> opening;
std::string refusal;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tw_web_recording_begin() {
  opening = std::make_unique<tw::entry::PageRecordingReader>();
}

EMSCRIPTEN_KEEPALIVE const char* tw_web_recording_read(const char* text, std::size_t size,
                                                       int last) {
  refusal.clear();
  if (!opening) return "the recording was not begun";
  const std::string_view piece(text, size);
  if (last == 0) {
    refusal = opening->Add(piece);
    if (!refusal.empty()) opening.reset();
    return refusal.c_str();
  }
  auto read = opening->Finish(piece);
  opening.reset();
  if (auto* why = std::get_if<std::string>(&read)) {
    refusal = std::move(*why);
    return refusal.c_str();
  }
  pending_playback =
      std::make_unique<tw::entry::PagePlayback>(std::get<tw::hosts::ReplayScript>(std::move(read)));
  // Read before main has run (a run's link), it is the first run.
  if (the_host != nullptr) the_host->Restart({});
  return refusal.c_str();
}

// A size of 0 before the run's first frame or once it could not be recorded.
// Saved during the run's frames, it ends at the boundary the page shows.
EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_save_recording(std::size_t* size) {
  saved_recording.clear();
  if (recorder.is_open() && recorder.Flush().empty()) {
    // The page's own memory file; on failure nothing is saved.
    tw::platform::ReadWholeFile(kRecordingPath, tw::hosts::kLargestScriptBytes, saved_recording);
  }
  const uint32_t boundary = the_host == nullptr ? 0 : the_host->run_boundary();
  if (!saved_recording.empty() && boundary > 0) {
    // Gone back in time, the recording holds the kept future too: it is
    // saved as the run stands at the picture shown.
    saved_recording.resize(tw::hosts::RecordedBefore(
        {reinterpret_cast<const char*>(saved_recording.data()), saved_recording.size()}, boundary));
    const std::string end = tw::hosts::SavedAtBoundaryLines(boundary);
    saved_recording.insert(saved_recording.end(), end.begin(), end.end());
  }
  *size = saved_recording.size();
  return saved_recording.data();
}

}  // extern "C"

int main(int argc, char** argv) {
  // Emscripten's file system starts with a umask that leaves new files no
  // permission at all, so the recording could not be read back; this is a
  // desktop's usual one.
  umask(022);
  tw::hosts::PageArguments page = tw::hosts::ReadPageArguments(argc, argv);
  // The host outlives every run; it is large, so it does not live on the stack.
  static tw::hosts::WebHost host(SettingsFrom(page), tw::entry::ViewOfSystem(),
                                 tw::entry::ImportChoicesOfTheProgram());
  // The run's history, for the timeline: its budget is taken now, once.
  host.TravelWith(tw::entry::CheckpointsOfSystem());
  the_host = &host;
  std::vector<std::string> page_args = std::move(page.command_line);
  for (;;) {
    playback = std::move(pending_playback);
    if (playback) {
      playback->Begin();
      page_args = playback->CommandLine();
    }
    // The command line as the native program gets it, every run.
    const std::vector<std::string> args = tw::entry::ProgramArguments(std::move(page_args));
    host.PlayFrom(playback.get());  // its files are in place before the recording notes reads
    RecordRun(args);
    host.RecordInto(&recorder);
    host.BeginRun(args);
    const int status = tw::entry::RunOnHost(host, args);
    host.PlayFrom(nullptr);
    playback.reset();
    page_args = host.NextCommandLine(status);
    // A fresh program each run.
    tw::ResetProgramState();
  }
}
