// SPDX-License-Identifier: MIT
// Live runs through the hosts' shared input layer with recording on, each
// replayed headless from its recording: the replay passes every boundary in
// the live run's state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "record_replay_round_trip.h"
#include "support/fresh_program.h"

namespace tw::tools {
namespace {

using Kind = LiveEvent::Kind;
using hosts::PointerButton;

// Each case is a list of frames with the input events that arrive in them. RecordAndReplay plays
// them as a live run, writes a recording and replays it, then reports the first difference along
// with the number of boundaries each side passed. The fixture starts from a fresh program and
// provides a folder for the recording and a background scene. KeyEvent and PointerAt only fill in
// the event fields that their kind needs.
LiveEvent KeyEvent(Kind kind, uint8_t make, bool extended = false) {
  LiveEvent event;
  event.kind = kind;
  event.key = {make, extended};
  return event;
}

LiveEvent PointerAt(Kind kind, int x, int y, PointerButton button = PointerButton::kLeft,
                    bool on_picture = true) {
  LiveEvent event;
  event.kind = kind;
  event.at = {x, y};
  event.button = button;
  event.on_picture = on_picture;
  return event;
}

// The outer vector has one entry per frame, and an empty entry is a frame without input.
struct Case {
  const char* name;
  bool with_background;
  std::vector<std::vector<LiveEvent>> frames;
  const char* recorded;  // a line the recording must hold
};

class RecordReplayTest : public tw::testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    // A writable array and not a literal, because mkdtemp replaces the six X's in place.
    char name[] = "/tmp/trickleworks-round-trip-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    std::vector<char> scene(800 + 64000, 0);
    for (std::size_t i = 800; i < scene.size(); ++i) {
      // Roughly every ninth pixel becomes a wall: the first is byte 801, which holds 33. The
      // header stays all zero.
      if (i % 9 == 0) scene[i] = static_cast<char>(i);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a run opens it.
    std::ofstream(folder_ / "scene.raw", std::ios::binary)
        .write(scene.data(), static_cast<std::streamsize>(scene.size()));
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    FreshProgramTest::TearDown();
  }

  std::filesystem::path folder_;
};

// Closing the window is recorded as a press of Esc, so three empty frames give "at 3 key 01". In
// the short tap both events arrive in frame 1, but the release, A1 (21 with the top bit set), is
// recorded at boundary 2, so the key is held across a boundary.
TEST_F(RecordReplayTest, EveryRunReplaysToTheSameStateAtEveryBoundary) {
  const Case cases[] = {
      {"no input: the window closes", false, {{}, {}, {}}, "at 3 key 01"},
      {"a tap shorter than a frame",
       false,
       {{KeyEvent(Kind::kKeyDown, kScanF), KeyEvent(Kind::kKeyUp, kScanF)}, {}, {}, {}},
       "at 2 key A1"},
      {"drawing with the pointer, then erasing",
       false,
       {{PointerAt(Kind::kPointerMove, 20, 30)},
        {PointerAt(Kind::kPointerPress, 20, 30)},
        {PointerAt(Kind::kPointerMove, 200, 150)},
        {PointerAt(Kind::kPointerMove, 10, 190)},
        {PointerAt(Kind::kPointerRelease, 10, 190)},
        {PointerAt(Kind::kPointerPress, 100, 100, PointerButton::kRight)},
        {PointerAt(Kind::kPointerMove, 300, 5, PointerButton::kRight, false)},
        {PointerAt(Kind::kPointerRelease, 300, 5, PointerButton::kRight)},
        {}},
       "at 2 mouse"},
      {"keys held, repeated and dropped by a lost focus, with particles added",
       true,
       {{KeyEvent(Kind::kKeyDown, kScanKeypadPlus)},
        {KeyEvent(Kind::kKeyUp, kScanKeypadPlus), KeyEvent(Kind::kKeyDown, kScanRight, true)},
        {KeyEvent(Kind::kKeyRepeat, kScanRight, true), KeyEvent(Kind::kKeyDown, kScanF)},
        {KeyEvent(Kind::kFocusLost, 0)},
        {},
        {}},
       "file "},
      {"Esc pressed before the window closes",
       false,
       {{}, {KeyEvent(Kind::kKeyDown, kScanEsc)}, {}, {}, {}},
       "at 2 key 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run;
    if (c.with_background) run.argument = (folder_ / "scene.raw").string();
    run.typed_lines = {"150"};
    run.frames = c.frames;
    const RoundTrip trip = RecordAndReplay(run, (folder_ / "recording.txt").string());
    EXPECT_EQ(trip.broken, "") << trip.script;
    // Two runs that passed no boundary at all would also agree, so the equality below needs this.
    EXPECT_GT(trip.live_boundaries, 0u);
    EXPECT_EQ(trip.live_boundaries, trip.replay_boundaries);
    EXPECT_NE(trip.script.find(c.recorded), std::string::npos) << trip.script;
  }
}

}  // namespace
}  // namespace tw::tools
