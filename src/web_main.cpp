// Trickleworks in a web page: the program with the web host, run after run.
// The page starts it as  main SPEED HOLD [ARGUMENT]:  frames per second (0:
// unpaced) and the boundary at which the picture holds (0: never), then the
// program's own command line. When a run ends, the page gives the next
// command line.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gfx/palette.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/script_file.h"
#include "hosts/web/page_playback.h"
#include "hosts/web/web_host.h"
#include "hosts/window/run_recorder.h"
#include "hosts/window/window_settings.h"
#include "input/cursor.h"
#include "platform/host.h"
#include "platform/services.h"
#include "shell/drawing_colours.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/scene_snapshot.h"
#include "shell/window_title.h"

namespace {

// A whole number within 0..largest, or the fallback.
template <typename Number>
Number NumberOr(const char* text, Number largest, Number fallback) {
  const std::string_view digits(text);
  Number value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size() || value > largest) {
    return fallback;
  }
  return value;
}

tw::hosts::WebSettings SettingsFrom(int argc, char** argv) {
  tw::hosts::WebSettings settings;
  if (argc > 1)
    settings.frames_per_second =
        NumberOr(argv[1], tw::hosts::kFastestFrameRate, tw::hosts::kOriginalFrameRate);
  if (argc > 2) settings.hold_boundary = NumberOr<uint32_t>(argv[2], UINT32_MAX, 0);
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
std::unique_ptr<tw::hosts::PagePlayback> pending_playback;
std::unique_ptr<tw::hosts::PagePlayback> playback;
std::string refusal;

}  // namespace

extern "C" {

// Plays the script in the next run, which starts at once; returns an empty
// string, or why the script cannot be played (naming its line, as the runner
// does). The text is the page's until the call returns.
EMSCRIPTEN_KEEPALIVE const char* tw_web_open_recording(const char* text, std::size_t size) {
  refusal.clear();
  if (the_host == nullptr) return "the program has not started";
  if (size > tw::hosts::kLargestScriptBytes) {
    refusal = "it is larger than 64 MiB";
    return refusal.c_str();
  }
  auto parsed = tw::hosts::ParseReplayScript(std::string_view(text, size));
  if (const auto* error = std::get_if<tw::hosts::ScriptError>(&parsed)) {
    refusal = "line " + std::to_string(error->line_number) + ": " + error->message;
    return refusal.c_str();
  }
  pending_playback = std::make_unique<tw::hosts::PagePlayback>(
      std::get<tw::hosts::ReplayScript>(std::move(parsed)));
  the_host->Restart({});
  return refusal.c_str();
}

// The run so far as a replay script, or a size of 0 before its first frame
// or once it could not be recorded; the bytes stay until the next call.
EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_save_recording(std::size_t* size) {
  saved_recording.clear();
  if (recorder.is_open() && recorder.Flush().empty()) {
    std::ifstream in(kRecordingPath, std::ios::binary);  // the page's own memory file
    saved_recording.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  // The host outlives every run; it is large, so it does not live on the stack.
  static tw::hosts::WebHost host(SettingsFrom(argc, argv), ViewOfSystem(),
                                 ImportChoicesOfTheProgram());
  std::vector<std::string> args;
  if (argc > 3) args.emplace_back(argv[3]);
  the_host = &host;
  for (;;) {
    // A fresh program each run: the reset below lets the host go too.
    tw::platform::SetActiveHost(&host);
    playback = std::move(pending_playback);
    if (playback) {
      playback->Begin();
      args = playback->CommandLine();
    }
    host.PlayFrom(playback.get());  // its files are in place before the recording notes reads
    RecordRun(args);
    host.RecordInto(&recorder);
    host.BeginRun(args);
    const int status = tw::RunProgram(args);
    host.PlayFrom(nullptr);
    playback.reset();
    args = host.NextCommandLine(status);
    tw::ResetProgramState();
  }
}
