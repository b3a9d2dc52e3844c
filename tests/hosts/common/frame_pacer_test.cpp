// SPDX-License-Identifier: MIT
#include "hosts/common/frame_pacer.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

TEST(FramePacer, SpacesFramesEvenlyWithoutDrift) {
  FramePacer pacer(70);
  EXPECT_EQ(pacer.NextFrame(kStart), kStart);
  Clock::time_point now = kStart;
  for (int frame = 1; frame <= 700; ++frame) now = pacer.NextFrame(now + milliseconds(1));
  // 700 frames at 70 a second: exactly ten seconds, whatever the rounding.
  EXPECT_EQ(now, kStart + std::chrono::seconds(10));
}

TEST(FramePacer, AFrameLateByMoreThanOneStartsAfresh) {
  FramePacer pacer(50);  // 20 ms a frame
  pacer.NextFrame(kStart);
  EXPECT_EQ(pacer.NextFrame(kStart + milliseconds(5)), kStart + milliseconds(20));
  // Slightly late: still on the old grid.
  EXPECT_EQ(pacer.NextFrame(kStart + milliseconds(45)), kStart + milliseconds(40));
  // Far behind: no burst of frames to catch up.
  const Clock::time_point late = kStart + milliseconds(500);
  EXPECT_EQ(pacer.NextFrame(late), late);
  EXPECT_EQ(pacer.NextFrame(late + milliseconds(1)), late + milliseconds(20));
}

TEST(FramePacer, RestartsOnlyWhenMoreThanOneFrameLate) {
  struct Case {
    const char* name;
    milliseconds now;  // when frame 2 (due at 40 ms) is asked for
    milliseconds frame_two, frame_three;
  } cases[] = {
      {"on time", milliseconds(35), milliseconds(40), milliseconds(60)},
      {"exactly one frame late", milliseconds(60), milliseconds(40), milliseconds(60)},
      {"just over one frame late", milliseconds(61), milliseconds(61), milliseconds(81)},
  };
  for (const Case& c : cases) {
    FramePacer pacer(50);  // 20 ms a frame
    pacer.NextFrame(kStart);
    pacer.NextFrame(kStart + milliseconds(1));
    EXPECT_EQ(pacer.NextFrame(kStart + c.now), kStart + c.frame_two) << c.name;
    // After a restart the frames follow the new start, one frame apart.
    EXPECT_EQ(pacer.NextFrame(kStart + c.frame_two), kStart + c.frame_three) << c.name;
  }
}

TEST(FramePacer, ZeroFramesPerSecondIsUnpaced) {
  FramePacer pacer(0);
  EXPECT_EQ(pacer.NextFrame(kStart), kStart);
  EXPECT_EQ(pacer.NextFrame(kStart + nanoseconds(1)), kStart + nanoseconds(1));
}

TEST(FramePacer, ANewRateTakesEffectAtTheNextFrameOnAFreshGrid) {
  FramePacer pacer(50);  // 20 ms a frame
  pacer.NextFrame(kStart);
  EXPECT_EQ(pacer.NextFrame(kStart + milliseconds(1)), kStart + milliseconds(20));
  pacer.SetRate(10);  // 100 ms a frame, counted from the moment it is asked
  EXPECT_EQ(pacer.frames_per_second(), 10);
  const Clock::time_point then = kStart + milliseconds(21);
  EXPECT_EQ(pacer.NextFrame(then), then);
  EXPECT_EQ(pacer.NextFrame(then + milliseconds(1)), then + milliseconds(100));
  pacer.SetRate(0);  // unpaced: never a wait
  EXPECT_EQ(pacer.NextFrame(then + milliseconds(2)), then + milliseconds(2));
  EXPECT_EQ(pacer.NextFrame(then + milliseconds(3)), then + milliseconds(3));
  pacer.SetRate(10);  // the same rate again keeps its grid
  pacer.NextFrame(then + milliseconds(4));
  pacer.SetRate(10);
  EXPECT_EQ(pacer.NextFrame(then + milliseconds(5)), then + milliseconds(104));
}

}  // namespace
}  // namespace tw::hosts
