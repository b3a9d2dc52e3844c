// SPDX-License-Identifier: MIT
// A live run from fuzzed key and pointer events, through the hosts' shared
// input layer with recording on, then its recording replayed headless: the
// replay must pass every boundary in the state the live run did, and end as
// it ended. Runs are short (at most 32 frames, a few hundred particles);
// the recording and a background the run may read live in a scratch folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "event_bytes.h"
#include "fuzz_support.h"
#include "platform/picture_size.h"
#include "platform/scan_codes.h"
#include "record_replay_round_trip.h"

namespace {

using tw::fuzz::Input;
using tw::fuzz::KeyFrom;

using tw::tools::LiveEvent;
using tw::tools::LiveRun;

constexpr std::size_t kMostFrames = 32;
constexpr std::size_t kMostEventsPerFrame = 24;
constexpr int kMostAdditions = 3;  // keypad +, 100 particles each

LiveEvent EventFrom(Input& input, int& additions) {
  LiveEvent event;
  const uint8_t op = input.Next();
  switch (op % 8) {
    case 0:
    case 1:
      event.kind = op % 8 == 0 ? LiveEvent::Kind::kKeyDown : LiveEvent::Kind::kKeyRepeat;
      event.key = KeyFrom(input.Next());
      // Each keypad + adds particles; a few keep the run short.
      if (event.key.make == tw::kScanKeypadPlus && ++additions > kMostAdditions)
        event.key.make = tw::kScanKeypadMinus;
      break;
    case 2:
      event.kind = LiveEvent::Kind::kKeyUp;
      event.key = KeyFrom(input.Next());
      break;
    case 3:
      event.kind = LiveEvent::Kind::kFocusLost;
      break;
    default: {
      event.kind = op % 8 == 4   ? LiveEvent::Kind::kPointerPress
                   : op % 8 == 5 ? LiveEvent::Kind::kPointerRelease
                                 : LiveEvent::Kind::kPointerMove;
      const uint8_t bits = input.Next();
      event.button = bits % 3 == 0   ? tw::hosts::PointerButton::kLeft
                     : bits % 3 == 1 ? tw::hosts::PointerButton::kRight
                                     : tw::hosts::PointerButton::kOther;
      event.on_picture = (bits & 0x80) == 0;
      event.at.x = (input.Next() | ((input.Next() & 1) << 8)) % tw::kScreenWidth;
      event.at.y = input.Next() % tw::kScreenHeight;
      break;
    }
  }
  return event;
}

// The first byte picks the count typed and whether the run reads a
// background; then frames, each a count of events and the events.
LiveRun RunFrom(Input& input, const std::string& background) {
  LiveRun run;
  const uint8_t head = input.Next();
  if (head & 0x80) run.argument = background;
  run.typed_lines.push_back(std::to_string((head & 0x7F) * 2));
  int additions = 0;
  while (!input.done() && run.frames.size() < kMostFrames) {
    std::vector<LiveEvent>& frame = run.frames.emplace_back();
    const std::size_t events = input.Next() % (kMostEventsPerFrame + 1);
    for (std::size_t i = 0; i < events && !input.done(); ++i)
      frame.push_back(EventFrom(input, additions));
  }
  // Frames after the last event only pass idle boundaries: the window
  // closes at the last one that has events.
  while (!run.frames.empty() && run.frames.back().empty()) run.frames.pop_back();
  return run;
}

std::string background_path;
std::string recording_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  // A background that ends in its eighth row: the run reads it and carries
  // it in the recording as a whole one, at an eighth of the bytes to encode.
  std::vector<uint8_t> scene(800 + 8 * 320, 0);
  for (std::size_t i = 800; i < scene.size(); ++i) {
    if (i % 5 == 0) scene[i] = static_cast<uint8_t>(i);
  }
  background_path = tw::fuzz::WriteScratchFile("scene.raw", scene.data(), scene.size());
  recording_path = tw::fuzz::ScratchFolder() + "/recording.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input input(data, size);
  const LiveRun run = RunFrom(input, background_path);
  const tw::tools::RoundTrip trip = tw::tools::RecordAndReplay(run, recording_path);
  if (!trip.broken.empty()) tw::fuzz::Broken(trip.broken + "; the recording:\n" + trip.script);
  return 0;
}
