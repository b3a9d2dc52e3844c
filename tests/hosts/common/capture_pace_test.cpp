// SPDX-License-Identifier: MIT
#include "hosts/common/capture_pace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/common/speed_ladder.h"

namespace tw::hosts {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = CapturePace::Clock;
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

struct Capture {
  std::vector<uint32_t> taken_at;  // the frames the pictures were taken at
  std::vector<int> delays;         // each picture's, the last's from Finish
  int total = 0;
};

// Shows frames 0 .. frames-1, every `each` (1 for every frame, as the window
// shows them; more, as the page is shown them), frame k at when(k).
template <typename When>
Capture Watch(int frames_per_second, uint32_t frames, uint32_t each, When when) {
  CapturePace pace;
  pace.Start();
  Capture capture;
  for (uint32_t frame = 0; frame < frames; frame += each) {
    if (!pace.Shown(frame == 0 ? 0 : each, frames_per_second, when(frame))) continue;
    const int delay = pace.Take(when(frame));
    if (!capture.taken_at.empty()) capture.delays.push_back(delay);
    capture.taken_at.push_back(frame);
  }
  capture.delays.push_back(pace.Finish(when(frames)));
  for (const int delay : capture.delays) capture.total += delay;
  return capture;
}

// Six seconds watched at every speed of the ladder: at most a picture every
// second frame and at most 35 a second, none shown under 2 cs, and the whole
// capture as long as the run took, so that it plays at the speed watched.
TEST(CapturePace, PicturesFollowTheRunAtEverySpeedAndLastAsLongAsItTook) {
  const struct {
    int frames_per_second;
    uint32_t each;    // frames between the boundaries shown
    uint32_t stride;  // frames between pictures
  } cases[] = {{10, 1, 2},   {35, 1, 2}, {70, 1, 2},   {140, 1, 4},      {280, 1, 8},
               {560, 1, 16}, {70, 2, 2}, {280, 5, 10}, {kUnpaced, 1, 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames_per_second << " fps, every " << c.each);
    // Unpaced, a frame a millisecond.
    const int rate = c.frames_per_second == kUnpaced ? 1000 : c.frames_per_second;
    const uint32_t frames = static_cast<uint32_t>(6 * rate);
    const Capture capture = Watch(c.frames_per_second, frames, c.each, [&](uint32_t frame) {
      return kStart + microseconds(int64_t{frame} * 1'000'000 / rate);
    });
    for (std::size_t k = 1; k < capture.taken_at.size(); ++k) {
      ASSERT_EQ(capture.taken_at[k] - capture.taken_at[k - 1], c.stride) << k;
    }
    for (const int delay : capture.delays) ASSERT_GE(delay, 2);
    EXPECT_LE(capture.taken_at.size(), 6u * 35u + 1u);
    EXPECT_NEAR(capture.total, 600, 1);  // 6 s
  }
}

// The clock, not the pace, says how long a picture was on the screen: frames
// that come unevenly, a machine that cannot keep up with 280 fps (200 a
// second), a pace that changes during the capture.
TEST(CapturePace, DelaysAreTheTimeWatched) {
  // 70 fps, frames alternately 8 and 20.57 ms apart: pictures every second
  // frame all the same, each shown 2.857 cs.
  const Capture uneven = Watch(70, 420, 1, [](uint32_t frame) {
    return kStart + microseconds(int64_t{frame / 2} * 28'571 + (frame % 2) * 8'000);
  });
  EXPECT_EQ(uneven.taken_at.size(), 210u);
  for (const int delay : uneven.delays) EXPECT_TRUE(delay == 2 || delay == 3) << delay;
  EXPECT_NEAR(uneven.total, 600, 1);

  const Capture behind = Watch(280, 1200, 1, [](uint32_t frame) {
    return kStart + microseconds(int64_t{frame} * 5'000);  // 200 a second
  });
  EXPECT_EQ(behind.taken_at.size(), 150u);  // every eighth
  EXPECT_NEAR(behind.total, 600, 1);        // the 6 s it took, not 1200 / 280

  CapturePace pace;
  pace.Start();
  auto at = [](int64_t us) { return kStart + microseconds(us); };
  EXPECT_TRUE(pace.Shown(0, 70, at(0)));
  EXPECT_EQ(pace.Take(at(0)), 0);  // the first has no picture before it
  EXPECT_FALSE(pace.Shown(1, 70, at(14'286)));
  EXPECT_TRUE(pace.Shown(1, 70, at(28'571)));
  EXPECT_EQ(pace.Take(at(28'571)), 3);
  // Faster from here: eight frames at 280 fps make the next.
  for (int k = 1; k < 8; ++k) EXPECT_FALSE(pace.Shown(1, 280, at(28'571 + k * 3'571)));
  EXPECT_TRUE(pace.Shown(1, 280, at(57'142)));
  EXPECT_EQ(pace.Take(at(57'142)), 3);
  // A picture ended at once is still shown for 2 cs.
  EXPECT_EQ(pace.Finish(at(57'200)), 2);
  EXPECT_EQ(pace.Elapsed(at(57'200)), microseconds(57'200));
}

TEST(CapturePace, TheLastPictureIsShownUntilTheEnd) {
  CapturePace pace;
  pace.Start();
  ASSERT_TRUE(pace.Shown(0, 70, kStart));
  pace.Take(kStart);
  EXPECT_EQ(pace.Finish(kStart + milliseconds(1234)), 123);
  CapturePace none;
  none.Start();
  EXPECT_EQ(none.Finish(kStart + milliseconds(500)), 0);  // no picture to show
  EXPECT_EQ(none.Elapsed(kStart + milliseconds(500)), Clock::duration{});
}

}  // namespace
}  // namespace tw::hosts
