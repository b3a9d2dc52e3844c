// SPDX-License-Identifier: MIT
#include "record_replay_round_trip.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "entry/program_wiring.h"
#include "hosts/common/input_delivery.h"
#include "hosts/common/quit_key.h"
#include "hosts/common/system_view.h"
#include "hosts/scripted/replay_script.h"
#include "hosts/scripted/run_recorder.h"
#include "hosts/scripted/script_file.h"
#include "hosts/scripted/scripted_host.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/unsanitized_bytes.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "shell/state_dump.h"
#include "shell/state_dump_layout.h"
#include "sim/particle_store.h"

namespace tw::tools {

namespace {

// At every boundary what the handed-over bytes act on first (keys, cursor,
// buttons, mouse packets, settings, particle count) and a digest of the whole
// state; the whole state itself at the run's last boundary, and at a boundary
// whose digests differ, to say what differs there. A whole dump at every
// boundary of both runs was most of the round trip's time.
struct InputState {
  std::array<uint8_t, 256> key_down{};
  uint8_t last_scan = 0;
  int32_t cursor[4]{};
  bool buttons[2]{};
  std::array<uint8_t, 3> packet{};
  uint16_t packet_byte = 0;
  bool settings[9]{};
  uint16_t drift_period = 0;
  int16_t particle_count = 0;
  bool operator==(const InputState&) const = default;
};

InputState TakeInputState() {
  InputState s;
  s.key_down = keyboard.key_down;
  s.last_scan = keyboard.last_scan;
  s.cursor[0] = cursor.cursor_x;
  s.cursor[1] = cursor.cursor_y;
  s.cursor[2] = cursor.prev_cursor_x;
  s.cursor[3] = cursor.prev_cursor_y;
  s.buttons[0] = cursor.draw_pressed;
  s.buttons[1] = cursor.erase_pressed;
  s.packet = mouse.mouse_packet;
  s.packet_byte = mouse.mouse_byte_index;
  const RunSettings& r = settings;
  const bool flags[9] = {r.running,    r.gravity,     r.boil_mode,    r.fire_mode,
                         r.drift_mode, r.smooth_view, r.color_on_hit, r.mark_first_hundred,
                         r.sound_on};
  std::copy(std::begin(flags), std::end(flags), std::begin(s.settings));
  s.drift_period = r.drift_period;
  s.particle_count = particles.particle_count;
  return s;
}

struct Dumps {
  std::vector<InputState> inputs;  // one a boundary
  std::vector<uint64_t> digests;   // one a boundary
  std::vector<uint8_t> whole;      // at the last boundary from whole_at to whole_to
  uint32_t whole_at = 0;
  uint32_t whole_to = 0;
  uint32_t whole_boundary = 0;

  void Take(uint32_t boundary) {
    inputs.push_back(TakeInputState());
    digests.push_back(StateDigest(boundary));
    if (boundary < whole_at || boundary > whole_to) return;
    EncodeStateDumpInto(boundary, whole);
    whole_boundary = boundary;
  }
};

// Far more boundaries than any run given here has frames: a run that has not
// ended by then would never end.
constexpr uint32_t kMostBoundariesAfterClose = 4096;

// Thrown from inside FrameBoundary to unwind the program out of entry::RunOnHost. Record catches
// it and returns why as the round trip's failure.
struct StopRun {
  std::string why;
};

// The window host without a window: the events of each frame go into the
// same queues, are handed over through the same input delivery and reach
// the recorder as the window's do; after the last frame the window closes.
class LiveHost final : public platform::Host {
 public:
  LiveHost(const LiveRun& run, hosts::RecordingHook& recorder, Dumps& dumps)
      : run_(run), recorder_(recorder), dumps_(dumps), system_(entry::ViewOfSystem()) {
    input_.RecordInto(&recorder_);
  }

  int ReadLine(std::string& line) override {
    // Past the lines given, a read meets end of input, as a script's does.
    if (next_line_ >= run_.typed_lines.size()) {
      // Nothing is recorded for a read past the last line. The line is emptied and the status is
      // the same 0 as for a line that was typed.
      line.clear();
      return 0;
    }
    line = run_.typed_lines[next_line_++];
    // The line is recorded before the program gets it, so it stands in the recording ahead of
    // whatever the program does with it.
    recorder_.TypedLine(line);
    recorder_.Flush();
    return 0;
  }

  void FrameBoundary() override {
    ++boundary_;
    if (boundary_ > run_.frames.size() + kMostBoundariesAfterClose)
      throw StopRun{"the live run goes on after its window closed"};
    dumps_.Take(boundary_);
    if (boundary_ <= run_.frames.size()) {
      for (const LiveEvent& event : run_.frames[boundary_ - 1]) Handle(event);
    }
    if (boundary_ >= run_.frames.size()) quit_.Request();
    input_.Deliver(boundary_, quit_, system_.cursor());
    recorder_.Flush();
  }

  uint32_t boundaries() const { return boundary_; }

 private:
  void Handle(const LiveEvent& event) {
    using Kind = LiveEvent::Kind;
    const std::optional<hosts::PicturePixel> under =
        event.on_picture ? std::optional(event.at) : std::nullopt;
    switch (event.kind) {
      case Kind::kKeyDown:
      case Kind::kKeyRepeat:
        input_.keys().Press(event.key, event.kind == Kind::kKeyRepeat);
        break;
      case Kind::kKeyUp:
        input_.keys().Release(event.key);
        break;
      case Kind::kFocusLost:
        input_.ReleaseAll();
        break;
      case Kind::kPointerMove:
        input_.pointer().Handle(hosts::PointerEvent::kMove, under, event.at, event.button);
        break;
      case Kind::kPointerPress:
        input_.pointer().Handle(hosts::PointerEvent::kPress, under, event.at, event.button);
        break;
      case Kind::kPointerRelease:
        input_.pointer().Handle(hosts::PointerEvent::kRelease, under, event.at, event.button);
        break;
    }
  }

  const LiveRun& run_;
  hosts::RecordingHook& recorder_;
  Dumps& dumps_;
  hosts::SystemView system_;
  hosts::InputDelivery input_;
  hosts::QuitKey quit_;
  std::size_t next_line_ = 0;
  uint32_t boundary_ = 0;
};

// The scripted host, with the state taken at each boundary before the
// script's bytes go in, where the live host takes it.
class ReplayHost final : public platform::Host {
 public:
  // The callback for dumps the script asks for writes nothing and reports 0; the states to compare
  // are gathered in FrameBoundary instead.
  ReplayHost(hosts::ReplayScript script, Dumps& dumps)
      : scripted_(std::move(script), [](const std::string&, uint32_t) { return 0; }),
        dumps_(dumps) {}

  int ReadLine(std::string& line) override { return scripted_.ReadLine(line); }
  void FrameBoundary() override {
    ++boundary_;
    dumps_.Take(boundary_);
    scripted_.FrameBoundary();
  }
  uint32_t boundaries() const { return boundary_; }

 private:
  hosts::ScriptedHost scripted_;
  Dumps& dumps_;
  uint32_t boundary_ = 0;
};

// Runs the program live while the recorder writes the script. Returns what went wrong, or an empty
// string; the status and boundary count go into trip. If the run is stopped by StopRun,
// live_status keeps its 0.
std::string Record(const LiveRun& run, const std::string& path, RoundTrip& trip, Dumps& dumps) {
  std::vector<std::string> args;
  if (run.argument) args.push_back(*run.argument);
  args = entry::ProgramArguments(std::move(args));
  hosts::RunRecorder recorder;
  if (recorder.Open(path) != 0) return "cannot open the recording " + path;
  if (!args.empty()) recorder.Argument(args[0]);
  // Set before the run starts, so files opened from its first step on are recorded.
  platform::ObserveFileOpens([&recorder](const std::string& name) { recorder.FileRead(name); });
  LiveHost host(run, recorder, dumps);
  std::string stopped;
  try {
    trip.live_status = entry::RunOnHost(host, args);
  } catch (const StopRun& stop) {
    stopped = stop.why;
  }
  // The observer refers to the local recorder, so it has to be taken off before this function
  // returns. This line is reached both after a normal end and after a StopRun.
  platform::ObserveFileOpens({});
  trip.live_boundaries = host.boundaries();
  const std::string lost = recorder.Close();
  // The recorder is closed in either case, but a stopped run is reported ahead of a lost
  // recording.
  if (!stopped.empty()) return stopped;
  if (!lost.empty()) return "the recording was lost: " + lost;
  return {};
}

// Reads the recording back from the file, not from memory, so writing and parsing the script are
// tested too. The text stays in trip.script even when it does not parse.
std::string Replay(const std::string& path, RoundTrip& trip, Dumps& dumps) {
  if (const std::string why = hosts::ReadScriptFile(path, trip.script); !why.empty())
    return "the recording cannot be read: " + why;
  auto parsed = hosts::ParseReplayScript(trip.script);
  if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
    return "the recording does not parse: line " + std::to_string(error->line_number) + ": " +
           error->message;
  }
  auto& script = std::get<hosts::ReplayScript>(parsed);
  std::vector<std::string> args;
  // The argument is copied out here because the script is moved into the host below.
  if (script.argument) args.push_back(*script.argument);
  args = entry::ProgramArguments(std::move(args));
  ReplayHost host(std::move(script), dumps);
  trip.replay_status = entry::RunOnHost(host, args);
  trip.replay_boundaries = host.boundaries();
  return {};
}

std::string EndsDiffer(const RoundTrip& trip) {
  if (trip.live_status != trip.replay_status) {
    return "the live run ended with " + std::to_string(trip.live_status) + ", its replay with " +
           std::to_string(trip.replay_status);
  }
  if (trip.live_boundaries != trip.replay_boundaries) {
    return "the live run had " + std::to_string(trip.live_boundaries) + " boundaries, its replay " +
           std::to_string(trip.replay_boundaries);
  }
  return {};
}

// The first boundary (from 1) whose input state or digest differ; 0 if none.
uint32_t FirstDifference(const Dumps& live, const Dumps& replayed) {
  for (std::size_t i = 0; i < live.inputs.size() && i < replayed.inputs.size(); ++i) {
    if (live.inputs[i] != replayed.inputs[i] || live.digests[i] != replayed.digests[i])
      return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

// What two dumps at `boundary` differ in, by the dump's field names.
std::string WholeDiffers(uint32_t boundary, const Dumps& live, const Dumps& replayed) {
  const std::string at = "the state differs at boundary " + std::to_string(boundary);
  if (live.whole.size() != kStateDumpBytes || replayed.whole.size() != kStateDumpBytes)
    return at + " (a run did not pass it)";
  if (!UnsanitizedBytesDiffer(live.whole.data(), replayed.whole.data(), kStateDumpBytes)) return {};
  std::string fields;
  for (std::size_t k = 0; k < kStateDumpBytes; ++k) {
    if (live.whole[k] == replayed.whole[k]) continue;
    const std::string name(dump::FieldAt(k).name);
    if (fields.find(name) == std::string::npos) fields += (fields.empty() ? "" : ", ") + name;
  }
  if (fields.empty()) return {};
  return at + ": " + fields;
}

// The dumps' room is kept from one call to the next: fresh memory for a
// whole dump at each boundary was much of a short round trip's time.
Dumps& Kept(Dumps& dumps) {
  dumps.inputs.clear();
  dumps.digests.clear();
  dumps.whole.clear();
  dumps.whole_at = dumps.whole_to = dumps.whole_boundary = 0;
  return dumps;
}

}  // namespace

RoundTrip RecordAndReplay(const LiveRun& run, const std::string& recording_path) {
  static Dumps kept_live;
  static Dumps kept_replayed;
  RoundTrip trip;
  Dumps& live = Kept(kept_live);
  Dumps& replayed = Kept(kept_replayed);
  // Most runs end a few boundaries after the window closes at the last
  // frame's boundary (at least the first): the live run keeps the state of
  // each from there on, the replay only that of the one the live run ended at.
  live.whole_at = static_cast<uint32_t>(std::max<std::size_t>(run.frames.size(), 1));
  live.whole_to = std::numeric_limits<uint32_t>::max();
  ResetProgramState();
  trip.broken = Record(run, recording_path, trip, live);
  ResetProgramState();
  if (!trip.broken.empty()) return trip;
  replayed.whole_at = replayed.whole_to = trip.live_boundaries;
  trip.broken = Replay(recording_path, trip, replayed);
  ResetProgramState();
  if (trip.broken.empty()) trip.broken = EndsDiffer(trip);
  if (!trip.broken.empty()) return trip;
  const uint32_t differing = FirstDifference(live, replayed);
  if (differing == 0 && live.whole_boundary == trip.live_boundaries) {
    trip.broken = WholeDiffers(trip.live_boundaries, live, replayed);
    return trip;
  }
  // Runs are the same each time: they are made again for the dumps of the
  // boundary where they differ, or of the live run's last one where it ended
  // before its window closed (Esc among its events).
  const uint32_t dumped = differing != 0 ? differing : trip.live_boundaries;
  RoundTrip again;
  Dumps live_again;
  live_again.whole_at = live_again.whole_to = dumped;
  again.broken = Record(run, recording_path, again, live_again);
  ResetProgramState();
  Dumps replayed_again;
  if (differing != 0) {
    replayed_again.whole_at = replayed_again.whole_to = dumped;
    if (again.broken.empty()) again.broken = Replay(recording_path, again, replayed_again);
    ResetProgramState();
  }
  if (!again.broken.empty()) {
    trip.broken = "the runs made again for their dumps broke: " + again.broken;
    return trip;
  }
  trip.broken = WholeDiffers(dumped, live_again, differing != 0 ? replayed_again : replayed);
  if (trip.broken.empty() && differing != 0)
    trip.broken = "the state differs at boundary " + std::to_string(differing) +
                  " outside its dump (a mouse packet's bytes, or a screen one run lacks)";
  return trip;
}

}  // namespace tw::tools
