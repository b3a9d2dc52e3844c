// SPDX-License-Identifier: MIT
// The loop's own decisions end to end: pause, single step and the end test,
// each as a keyboard would send its bytes between frames.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_runner.h"

namespace tw::testing {
namespace {

bool SamePositions(const Dump& a, const Dump& b, int count) {
  for (int i = 1; i <= count; ++i) {
    if (a.x(i) != b.x(i) || a.y(i) != b.y(i)) return false;
  }
  return true;
}

// One run: paused at frame 5, a single step at frame 12, an n tapped within
// one boundary at frame 20, Esc tapped or followed by another key, then p to
// resume. Particles are still falling from the seeding block throughout.
class LoopRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ReplayDir;
    const char* script =
        "type 1001\n"
        "at 3 key 31\n"  // n while running
        "at 4 dump 4.bin\n"
        "at 5 key 19\n"  // p pressed: paused from frame 5
        "at 7 key 99\n"
        "at 8 dump 8.bin\n"
        "at 11 dump 11.bin\n"
        "at 12 key 31\n"  // n held into frame 12
        "at 12 dump 12.bin\n"
        "at 13 dump 13.bin\n"
        "at 14 dump 14.bin\n"
        "at 20 key 31 B1\n"  // n pressed and released between two frames
        "at 20 dump 20.bin\n"
        "at 21 dump 21.bin\n"
        "at 25 key 01 81\n"  // Esc pressed and released
        "at 26 dump 26.bin\n"
        "at 28 key 01 10\n"  // Esc, then another key
        "at 29 dump 29.bin\n"
        "at 30 key 19\n"  // p again: running
        "at 31 dump 31.bin\n"
        "at 32 dump 32.bin\n"
        "at 33 dump 33.bin\n";
    result_ = dir_->Run(script);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static Dump At(int boundary) { return Dump(dir_->ReadFile(std::to_string(boundary) + ".bin")); }

  static ReplayDir* dir_;
  static ReplayResult result_;
};

ReplayDir* LoopRun::dir_ = nullptr;
ReplayResult LoopRun::result_;

TEST_F(LoopRun, NWhileRunningDoesNothingOfItsOwn) {
  ASSERT_EQ(result_.status, 0);
  const Dump d = At(4);
  ASSERT_TRUE(d.valid());
  EXPECT_EQ(d.value("running"), 1);
  EXPECT_EQ(d.value("last_scan"), 0x31);  // only a paused loop consumes it
}

TEST_F(LoopRun, PausedFramesMoveNoParticleButKeepTheGlowGoing) {
  const Dump before = At(8);
  const Dump after = At(11);
  EXPECT_EQ(before.value("running"), 0);
  EXPECT_TRUE(SamePositions(before, after, 1001));
  EXPECT_EQ(before.scene(150, 100), 70);
  EXPECT_EQ(after.value("glow_level"), before.value("glow_level") + 3);
}

TEST_F(LoopRun, AHeldNStepsExactlyOnePass) {
  const Dump before = At(12);
  const Dump stepping = At(13);
  const Dump after = At(14);
  EXPECT_FALSE(SamePositions(before, stepping, 1001));
  EXPECT_EQ(stepping.value("running"), 1);    // the step is still pending
  EXPECT_EQ(stepping.value("last_scan"), 0);  // consumed by the step
  EXPECT_EQ(after.value("running"), 0);
  EXPECT_TRUE(SamePositions(stepping, after, 1001));
}

TEST_F(LoopRun, AnNTappedWithinOneBoundaryGivesNoStep) {
  EXPECT_TRUE(SamePositions(At(20), At(21), 1001));
  EXPECT_EQ(At(21).value("last_scan"), 0xB1);
}

TEST_F(LoopRun, EscEndsTheRunOnlyWhileItIsTheLastByte) {
  EXPECT_TRUE(At(26).valid());  // Esc pressed and released: the run goes on
  EXPECT_TRUE(At(29).valid());  // Esc followed by another key: the run goes on
}

TEST_F(LoopRun, PWhilePausedResumes) {
  EXPECT_EQ(At(31).value("running"), 1);
  EXPECT_FALSE(SamePositions(At(31), At(32), 1001));
  EXPECT_FALSE(SamePositions(At(32), At(33), 1001));
}

}  // namespace
}  // namespace tw::testing
