// SPDX-License-Identifier: MIT
#include "hosts/common/capture_pace.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::hosts {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
const CapturePace::Clock::time_point kStart =
    CapturePace::Clock::time_point{} + std::chrono::hours(1);

TEST(CapturePace, TakesAPictureAtMostEveryIntervalFromTheFirst) {
  CapturePace pace;
  pace.Start(kStart);
  EXPECT_TRUE(pace.Due(kStart));
  EXPECT_EQ(pace.Take(kStart + milliseconds(3)), 0);  // the first has no delay before it
  EXPECT_FALSE(pace.Due(kStart + milliseconds(42)));
  EXPECT_TRUE(pace.Due(kStart + milliseconds(43)));
  EXPECT_EQ(pace.Take(kStart + milliseconds(43)), 4);
}

// Pictures at 70 frames a second, every third frame (42.857 ms): each delay
// is 4 or 5 centiseconds, and the delays add up to the time the pictures
// took, whatever the rounding.
TEST(CapturePace, CarriesTheRoundingSoThatTheTotalIsTheTimeTaken) {
  CapturePace pace;
  pace.Start(kStart);
  std::vector<int> delays;
  for (int picture = 0; picture <= 700; ++picture) {
    const auto now = kStart + microseconds(picture * 3 * 1'000'000 / 70);
    ASSERT_TRUE(pace.Due(now)) << picture;
    const int delay = pace.Take(now);
    if (picture > 0) delays.push_back(delay);
  }
  int total = 0;
  for (const int delay : delays) {
    EXPECT_TRUE(delay == 4 || delay == 5) << delay;
    total += delay;
  }
  EXPECT_EQ(total, 3000);  // 700 x 3 frames at 70 a second: 30 s
}

TEST(CapturePace, TheLastPictureIsShownForAtLeastTheInterval) {
  CapturePace pace;
  pace.Start(kStart);
  pace.Take(kStart);
  EXPECT_EQ(pace.Finish(kStart + milliseconds(1)), 4);
  CapturePace longer;
  longer.Start(kStart);
  longer.Take(kStart);
  EXPECT_EQ(longer.Finish(kStart + milliseconds(1234)), 123);
  CapturePace none;
  none.Start(kStart);
  EXPECT_EQ(none.Finish(kStart + milliseconds(500)), 0);  // no picture to show
}

}  // namespace
}  // namespace tw::hosts
