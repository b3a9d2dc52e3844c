// SPDX-License-Identifier: MIT
// The time travel controller on a small stand-in for the system: a state
// that every frame and every byte changes, and a keyboard table that the
// key bytes write as the system's handler does, so a branch's releases and
// any byte lost or doubled show.
#include "hosts/common/time_travel.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/fresh_program.h"

namespace tw::hosts {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

struct FakeSystem {
  uint64_t mix = 0;
  std::array<uint8_t, 128> key_down{};
};
FakeSystem fake;

void KeyHandler(uint8_t byte) {
  fake.mix = fake.mix * 31 + byte + 1;
  if (byte < 0x80) fake.key_down[byte] = 1;
  if (byte > 0x80) fake.key_down[byte - 0x80] = 0;
}
void MouseHandler(uint8_t byte) {
  fake.mix = fake.mix * 131 + byte + 7;
}

constexpr SystemCheckpoints kFake = {
    sizeof(FakeSystem),
    [](uint8_t* out) { std::memcpy(out, &fake, sizeof fake); },
    [](const uint8_t* in) {
      std::memcpy(&fake, in, sizeof fake);
      return true;
    },
    [] {
      fake.mix = fake.mix * 6364136223846793005u + 1442695040888963407u;
      return true;
    },
    [](uint8_t make) { return fake.key_down[make] != 0; },
};

// What the recording got, by boundary, and where it was cut back.
class Recorded final : public RecordingHook {
 public:
  void TypedLine(std::string_view) override {}
  void KeyBytes(uint32_t, std::span<const uint8_t>) override {}
  void MouseBytes(uint32_t, std::span<const uint8_t>) override {}
  void Comment(std::string_view text) override { comments.emplace_back(text); }
  void CutBackTo(uint32_t boundary) override { cuts.push_back(boundary); }
  std::string Flush() override { return {}; }

  std::vector<uint32_t> cuts;
  std::vector<std::string> comments;
};

HistoryLimits SmallHistory() {
  HistoryLimits limits;
  limits.budget_bytes = std::size_t{1} << 20;
  limits.checkpoint_interval = 50;
  limits.most_checkpoints = 256;
  return limits;
}

// A host in a few lines: at each boundary it asks the controller, shows
// (here: notes the state), and lives, delivers kept bytes or waits.
class TimeTravelTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    fake = {};
    platform::SetVector(platform::Irq::kKeyboard, KeyHandler);
    platform::SetVector(platform::Irq::kMouse, MouseHandler);
  }

  // The bytes the person gives at boundary f the first time: a key held
  // from 30 to 60 (Space), a mouse packet now and then.
  static Bytes KeysAt(uint32_t f) {
    if (f == 30) return {0x39};
    if (f == 60) return {0xB9};
    return {};
  }
  static Bytes MouseAt(uint32_t f) {
    if (f % 9 != 0) return {};
    return {0x40, static_cast<uint8_t>(f & 0x3F), 0x01};
  }

  // One boundary of the host: the turn the controller gave.
  TimeTravel::Turn Boundary(const Bytes& keys = {}, const Bytes& mouse = {}, bool acted = false) {
    const TimeTravel::Step step = travel_.AtBoundary(boundary_, acted, now_);
    boundary_ = step.boundary;
    if (step.turn == TimeTravel::Turn::kShow) return step.turn;  // the loop does not run
    if (step.turn == TimeTravel::Turn::kKept) {
      travel_.DeliverKept();
    } else {
      const std::span<const uint8_t> releases = travel_.Live(boundary_, held_, &recorded_);
      Bytes delivered(releases.begin(), releases.end());
      delivered.insert(delivered.end(), keys.begin(), keys.end());
      for (const uint8_t byte : delivered) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
      for (const uint8_t byte : mouse) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
      travel_.Keep(delivered, mouse);
      last_delivered_ = delivered;
    }
    kSystemFrame();
    ++boundary_;
    return step.turn;
  }

  // Lives boundaries up to `to` with the first time's bytes, noting the
  // state at each.
  void LiveTo(uint32_t to) {
    while (boundary_ < to) {
      states_[boundary_] = fake.mix;
      Boundary(KeysAt(boundary_), MouseAt(boundary_));
    }
    states_[boundary_] = fake.mix;
  }

  static bool kSystemFrame() { return kFake.run_frame(); }

  TimeTravel travel_{kFake, SmallHistory()};
  Recorded recorded_;
  KeyByteQueue held_;
  uint32_t boundary_ = 1;
  TimeTravel::Clock::time_point now_{};
  std::map<uint32_t, uint64_t> states_;
  Bytes last_delivered_;
};

// Held, going back starts at the run's own pace and doubles every second:
// the picture shows each earlier boundary in turn, then every second, every
// fourth... and stops at the oldest kept.
TEST_F(TimeTravelTest, HeldBackGoesFasterTheLongerItIsHeld) {
  LiveTo(9001);
  const TimeTravel::Clock::time_point start = now_;
  travel_.Back(true, start);
  struct Case {
    std::chrono::milliseconds held;
    uint32_t back;
  } cases[] = {
      {0ms, 1},  // a tap steps back one frame
      {100ms, 1 + 7},
      {1000ms, 1 + 70},
      {1500ms, 1 + 70 + 70},
      {2000ms, 1 + 70 + 140},
      {5000ms, 1 + 70 * 31},
      {6000ms, 1 + 70 * 31 + 70 * 32},
      {60000ms, 9000},  // the oldest: boundary 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held.count());
    now_ = start + c.held;
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow);
    EXPECT_EQ(travel_.frames_back(), c.back);
    EXPECT_EQ(boundary_, 9001 - c.back);
    EXPECT_EQ(fake.mix, states_[boundary_]) << "not the moment as it was";
  }
  EXPECT_FALSE(travel_.has_notice());
  travel_.Back(false, now_);
  ASSERT_TRUE(travel_.has_notice());
  EXPECT_EQ(travel_.TakeNotice(), "back 128.5 s");
}

// Let go, the picture stays; F9 plays the kept future again frame by frame
// through the same states, then the run is live again where it was.
TEST_F(TimeTravelTest, ForwardPlaysTheKeptFutureAgainToThePresent) {
  LiveTo(400);
  travel_.Back(true, now_);
  now_ += 1500ms;
  ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
  travel_.Back(false, now_);
  const uint32_t shown = boundary_;
  for (int k = 0; k < 5; ++k) {
    now_ += 1s;
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow);
    EXPECT_EQ(boundary_, shown) << "the picture moved without a key";
  }
  travel_.TakeNotice();
  travel_.Forward(true);
  travel_.Forward(false);  // a press is enough
  EXPECT_EQ(travel_.TakeNotice(), "forward");
  while (boundary_ < 400) {
    const uint32_t before = boundary_;
    ASSERT_EQ(Boundary(), TimeTravel::Turn::kKept) << before;
    EXPECT_EQ(fake.mix, states_[boundary_]) << boundary_;
  }
  EXPECT_EQ(travel_.frames_back(), 0u);
  EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive);
  EXPECT_EQ(travel_.TakeNotice(), "back to the present");
  EXPECT_TRUE(recorded_.cuts.empty()) << "going back and forth along one future is no branch";
}

// The person acts at an earlier moment: a new branch there. The recording
// is cut back to it, the old future is gone (F9 has nothing to play), and
// the keys down then that are no longer held go up first.
TEST_F(TimeTravelTest, ActingAtAnEarlierMomentBranchesThereAndDropsTheFuture) {
  // Space is down from boundary 31 to 60 the first time; going back from
  // 100 for d seconds reaches 100 - (1 + 70 d).
  struct Case {
    std::chrono::milliseconds back;
    uint32_t branch;
    bool space_held;  // by the person at the branch
    Bytes releases;
  } cases[] = {
      {500ms, 64, false, {}},      // Space went up before
      {800ms, 43, false, {0xB9}},  // Space down then, no longer held: it goes up
      {800ms, 43, true, {}},       // held on: no release
      {1000ms, 29, false, {}},     // before it went down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back.count());
    SetUp();
    travel_.Clear();
    recorded_ = {};
    held_ = {};
    boundary_ = 1;
    LiveTo(100);
    travel_.Back(true, now_);
    now_ += c.back;
    ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
    ASSERT_EQ(boundary_, c.branch);
    if (c.space_held) held_.Press({0x39, false}, false);
    const Bytes gas = {0x22};
    ASSERT_EQ(Boundary(gas, {}, true), TimeTravel::Turn::kLive);
    Bytes expected = c.releases;
    expected.push_back(0x22);
    EXPECT_EQ(last_delivered_, expected);
    EXPECT_EQ(recorded_.cuts, std::vector<uint32_t>{c.branch});
    ASSERT_EQ(recorded_.comments.size(), 1u);
    EXPECT_NE(recorded_.comments[0].find("boundary " + std::to_string(c.branch)),
              std::string::npos);
    EXPECT_EQ(travel_.TakeNotice(), "new branch from 00:00");
    EXPECT_EQ(travel_.history().newest(), c.branch + 1);
    EXPECT_EQ(travel_.frames_back(), 0u);
    travel_.Forward(true);
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive) << "the old future is still there";
    // Going back a frame finds the branch, not the first time.
    travel_.Back(true, now_);
    ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
    ASSERT_EQ(boundary_, c.branch + 1);
    EXPECT_NE(fake.mix, states_.at(c.branch + 1)) << "the dropped future came back";
  }
}

// Acting while F8 is still held ends going back: the key must be pressed
// again.
TEST_F(TimeTravelTest, ActingWhileGoingBackLivesAndGoesBackNoMore) {
  LiveTo(300);
  travel_.Back(true, now_);
  now_ += 1s;
  ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
  ASSERT_EQ(Boundary({0x22}, {}, true), TimeTravel::Turn::kLive);
  const uint32_t lived = boundary_;
  now_ += 1s;
  EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive);
  EXPECT_EQ(boundary_, lived + 1);
}

// A timeline's slider: each moment asked for is shown as it was, held
// within the kept moments, back and forward again; going back by the key
// ends there; the present is live again along the same bytes.
TEST_F(TimeTravelTest, TheSliderShowsAnyKeptMomentAndThePresentIsLiveAgain) {
  LiveTo(500);
  travel_.Back(true, now_);
  struct Case {
    uint32_t asked;
    uint32_t shown;
  } cases[] = {{120, 120}, {450, 450}, {0, 1}, {31, 31}, {499, 499}, {9999, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ASSERT_TRUE(travel_.GoTo(c.asked));
    boundary_ = travel_.history().position();
    EXPECT_EQ(boundary_, c.shown);
    EXPECT_EQ(fake.mix, states_[boundary_]) << "not the moment as it was";
    now_ += 2s;  // the key held on no longer goes back
    if (c.shown < 500) {
      EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow);
      EXPECT_EQ(boundary_, c.shown);
      EXPECT_EQ(travel_.frames_back(), 500 - c.shown);
    }
  }
  EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive);
  EXPECT_EQ(boundary_, 501u);
  EXPECT_TRUE(recorded_.cuts.empty()) << "the present reached along the same bytes is no branch";
}

// A recording played: at the newest boundary the host delivers its bytes
// (kLive); put back on the slider it plays on along the kept bytes through
// the same states; paused it stays wherever it is, at the newest boundary
// too. Nothing of the person's branches it (the host gives none); Take over
// does, from the moment shown, also at the newest boundary, where only the
// comment and the notice say so since nothing after it was recorded yet.
TEST_F(TimeTravelTest, ARecordingPlayedPlaysOnPausesAndIsTakenOverAtTheMomentShown) {
  struct Case {
    const char* name;
    uint32_t shown;  // where it is taken over; 300, the newest, or earlier
    bool paused;
  } cases[] = {
      {"at the newest boundary, playing", 300, false},
      {"at the newest boundary, paused", 300, true},
      {"scrubbed back, paused", 120, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    travel_.Clear();
    recorded_ = {};
    held_ = {};
    boundary_ = 1;
    travel_.Replay();
    LiveTo(200);
    // Scrubbed back while it plays: it plays on from there, frame by frame
    // along the same states, and the recording takes the newest boundary
    // again where it had stopped.
    ASSERT_TRUE(travel_.GoTo(80));
    boundary_ = travel_.history().position();
    while (boundary_ < 200) {
      const uint32_t before = boundary_;
      ASSERT_EQ(Boundary(), TimeTravel::Turn::kKept) << before;
      EXPECT_EQ(fake.mix, states_[boundary_]) << boundary_;
    }
    LiveTo(300);
    EXPECT_FALSE(travel_.has_notice()) << "playing on along the recording is no news";
    ASSERT_TRUE(travel_.GoTo(c.shown));
    boundary_ = travel_.history().position();
    travel_.Pause(c.paused);
    EXPECT_EQ(travel_.paused(), c.paused);
    if (c.paused) {
      for (int k = 0; k < 3; ++k) {
        now_ += 1s;
        EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow);
        EXPECT_EQ(boundary_, c.shown) << "the picture moved while paused";
        EXPECT_EQ(fake.mix, states_[c.shown]);
      }
    }
    // Space is down from 31 to 60 and the mouse goes on: taken over, the
    // person's bytes (a gas key) come at the moment shown, and the history
    // goes on from there.
    travel_.TakeOver();
    EXPECT_FALSE(travel_.replaying());
    EXPECT_FALSE(travel_.paused());
    ASSERT_EQ(Boundary({0x22}), TimeTravel::Turn::kLive) << "not taken over without an act";
    EXPECT_EQ(last_delivered_, Bytes{0x22});
    EXPECT_EQ(travel_.TakeNotice(),
              c.shown == 300 ? "new branch from 00:04" : "new branch from 00:01");
    const std::vector<uint32_t> cut =
        c.shown < 300 ? std::vector<uint32_t>{c.shown} : std::vector<uint32_t>{};
    EXPECT_EQ(recorded_.cuts, cut) << "cut back where nothing of it was recorded, or not cut";
    ASSERT_EQ(recorded_.comments.size(), 1u);
    EXPECT_NE(recorded_.comments[0].find("boundary " + std::to_string(c.shown)), std::string::npos);
    EXPECT_EQ(travel_.history().newest(), c.shown + 1);
    // Live from there: the person's run, which goes back and forth as any.
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive);
    travel_.Back(true, now_);
    ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
    travel_.Back(false, now_);
    now_ += 1s;
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow) << "the person's run plays on by itself";
  }
}

// Going back held while a recording plays shows earlier moments as it does
// in a run of the person's; let go, the recording plays on from there, and
// a second Take over or a pause after it changes nothing.
TEST_F(TimeTravelTest, ARecordingPlayedGoesBackHeldAndPlaysOnWhenLetGo) {
  travel_.Replay();
  LiveTo(400);
  travel_.Back(true, now_);
  now_ += 1s;
  ASSERT_EQ(Boundary(), TimeTravel::Turn::kShow);
  EXPECT_EQ(boundary_, 400u - 71);
  travel_.Back(false, now_);
  EXPECT_EQ(travel_.TakeNotice(), "back 1.0 s");
  EXPECT_EQ(Boundary(), TimeTravel::Turn::kKept);
  EXPECT_EQ(boundary_, 400u - 70);
  travel_.Clear();
  EXPECT_FALSE(travel_.replaying()) << "a new run plays no recording unless told";
  travel_.TakeOver();
  travel_.Pause(true);
  EXPECT_FALSE(travel_.paused());
  boundary_ = 1;
  LiveTo(5);
  EXPECT_TRUE(recorded_.comments.empty()) << "a run of the person's was taken over";
}

// Without a history (its budget could not be had) a recording still pauses
// where it is and is taken over there.
TEST_F(TimeTravelTest, ARecordingPlayedWithoutAHistoryPausesAndIsTakenOver) {
  HistoryLimits none = SmallHistory();
  none.budget_bytes = 0;
  TimeTravel travel(kFake, none);
  ASSERT_FALSE(travel.history().enabled());
  travel.Replay();
  EXPECT_EQ(travel.AtBoundary(7, false, now_).turn, TimeTravel::Turn::kLive);
  travel.Pause(true);
  const TimeTravel::Step paused = travel.AtBoundary(8, false, now_);
  EXPECT_EQ(paused.turn, TimeTravel::Turn::kShow);
  EXPECT_EQ(paused.boundary, 8u);
  travel.TakeOver();
  EXPECT_EQ(travel.AtBoundary(8, false, now_).turn, TimeTravel::Turn::kLive);
}

// A recording played has its whole length from the start. Put ahead of
// what was played, the host lives the recording's bytes on (kLive, unpaced
// while running_ahead()) through the states a straight run has, then it
// stays there paused or plays on. At its last boundary it stops, paused,
// with a notice, wherever it was put beyond; taken over there nothing is
// cut and the person plays on after it.
TEST_F(TimeTravelTest, ARecordingPlayedRunsAheadToWhereItIsPutAndStopsAtItsEnd) {
  struct Case {
    const char* name;
    bool paused;
  } cases[] = {{"paused", true}, {"playing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    travel_.Clear();
    recorded_ = {};
    boundary_ = 1;
    LiveTo(501);  // the straight run, for its states
    travel_.Clear();
    fake = {};
    boundary_ = 1;
    const std::map<uint32_t, uint64_t> straight = states_;
    travel_.Replay(500, false);
    EXPECT_EQ(travel_.end(), 500u) << "the timeline does not reach the recording's end at once";
    // The recording's bytes are the host's at kLive: the first time's.
    const auto played_boundary = [&] { return Boundary(KeysAt(boundary_), MouseAt(boundary_)); };
    while (boundary_ < 100) ASSERT_EQ(played_boundary(), TimeTravel::Turn::kLive);
    EXPECT_EQ(travel_.end(), 500u);
    EXPECT_EQ(travel_.history().newest(), 100u);
    travel_.Pause(c.paused);
    ASSERT_TRUE(travel_.GoTo(300));
    boundary_ = travel_.history().position();
    EXPECT_EQ(boundary_, 100u);
    while (boundary_ < 300) {
      ASSERT_TRUE(travel_.running_ahead()) << boundary_;
      ASSERT_EQ(played_boundary(), TimeTravel::Turn::kLive) << boundary_;
      ASSERT_EQ(fake.mix, straight.at(boundary_)) << boundary_;
    }
    EXPECT_EQ(played_boundary(), c.paused ? TimeTravel::Turn::kShow : TimeTravel::Turn::kLive);
    EXPECT_FALSE(travel_.running_ahead());
    EXPECT_EQ(boundary_, c.paused ? 300u : 301u);
    EXPECT_FALSE(travel_.has_notice());
    // Put past its end: it runs to its last boundary and stops there.
    ASSERT_TRUE(travel_.GoTo(9999));
    boundary_ = travel_.history().position();
    while (travel_.running_ahead() && boundary_ < 600) played_boundary();
    for (int k = 0; k < 3; ++k) {
      now_ += 1s;
      ASSERT_EQ(played_boundary(), TimeTravel::Turn::kShow);
    }
    EXPECT_EQ(boundary_, 500u);
    EXPECT_EQ(fake.mix, straight.at(500));
    EXPECT_TRUE(travel_.paused());
    EXPECT_EQ(travel_.TakeNotice(), "end of the recording: Take over to play on");
    // Scrubbed back and put at its end again: paused still, no new notice.
    ASSERT_TRUE(travel_.GoTo(200));
    boundary_ = travel_.history().position();
    EXPECT_EQ(played_boundary(), TimeTravel::Turn::kShow);
    EXPECT_EQ(fake.mix, straight.at(200));
    ASSERT_TRUE(travel_.GoTo(500));
    boundary_ = travel_.history().position();
    EXPECT_EQ(played_boundary(), TimeTravel::Turn::kShow);
    EXPECT_FALSE(travel_.has_notice());
    // Taken over at the end: live after it, nothing cut.
    EXPECT_TRUE(travel_.AtReplayEnd(boundary_));
    travel_.TakeOver();
    ASSERT_EQ(Boundary({0x22}), TimeTravel::Turn::kLive);
    EXPECT_EQ(travel_.TakeNotice(), "live from 00:07");
    EXPECT_TRUE(recorded_.cuts.empty());
    ASSERT_EQ(recorded_.comments.size(), 1u);
    EXPECT_NE(recorded_.comments[0].find("boundary 500 (00:07), where the recording ended"),
              std::string::npos)
        << recorded_.comments[0];
    EXPECT_EQ(Boundary(), TimeTravel::Turn::kLive) << "the person's run stopped";
    EXPECT_EQ(travel_.end(), travel_.history().newest());
  }
}

// A recording whose own bytes end the run is not stopped at its end; going
// back held stops running ahead; without a history it stops at its end too.
TEST_F(TimeTravelTest, ARecordingPlayedStopsAtItsEndOnlyWhenItsBytesDoNotEndTheRun) {
  travel_.Replay(50, true);
  LiveTo(51);
  EXPECT_FALSE(travel_.has_notice());
  EXPECT_FALSE(travel_.paused());

  travel_.Clear();
  fake = {};
  boundary_ = 1;
  travel_.Replay(400, false);
  LiveTo(100);
  ASSERT_TRUE(travel_.GoTo(300));
  boundary_ = travel_.history().position();
  LiveTo(150);
  ASSERT_TRUE(travel_.running_ahead());
  travel_.Back(true, now_);
  EXPECT_FALSE(travel_.running_ahead());
  EXPECT_EQ(Boundary(), TimeTravel::Turn::kShow);
  EXPECT_LT(boundary_, 150u);

  HistoryLimits none = SmallHistory();
  none.budget_bytes = 0;
  TimeTravel travel(kFake, none);
  travel.Replay(8, false);
  EXPECT_EQ(travel.AtBoundary(7, false, now_).turn, TimeTravel::Turn::kLive);
  EXPECT_EQ(travel.AtBoundary(8, false, now_).turn, TimeTravel::Turn::kShow);
  EXPECT_EQ(travel.TakeNotice(), "end of the recording: Take over to play on");
  travel.TakeOver();
  EXPECT_EQ(travel.AtBoundary(8, false, now_).turn, TimeTravel::Turn::kLive);
}

TEST(TimeTravelTexts, TheDistanceBackAndTheRunTime) {
  struct Case {
    uint32_t frames;
    const char* back;
    uint32_t boundary;
    const char* time;
  } cases[] = {
      {0, "\u22120.0 s", 1, "00:00"},
      {6, "\u22120.0 s", 70, "00:00"},
      {7, "\u22120.1 s", 71, "00:01"},
      {69, "\u22120.9 s", 70 * 83 + 1, "01:23"},
      {861, "\u221212.3 s", 70 * 3600 + 1, "60:00"},
      {4200000, "\u221260000.0 s", 0, "00:00"},
  };
  for (const Case& c : cases) {
    std::string back = "x";
    AppendTimeBack(back, c.frames);
    EXPECT_EQ(back, std::string("x") + c.back);
    std::string time;
    AppendRunTime(time, c.boundary);
    EXPECT_EQ(time, c.time);
  }
}

}  // namespace
}  // namespace tw::hosts
