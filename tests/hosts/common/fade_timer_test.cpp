// SPDX-License-Identifier: MIT
#include "hosts/common/fade_timer.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

using std::chrono::milliseconds;
// The tests pass in times counted from here and so never wait. It is an hour past the clock's
// zero, which keeps it apart from a default time point.
const FadeTimer::Clock::time_point kStart = FadeTimer::Clock::time_point{} + std::chrono::hours(1);

TEST(FadeTimer, HoldsThenFadesToNothing) {
  FadeTimer timer(milliseconds(4000), milliseconds(1000));
  EXPECT_EQ(timer.Opacity(kStart), 0);  // never shown
  timer.ShowFrom(kStart);
  // Opacity falls in step with the fade and is rounded down: 500 of 1000 ms leave 127 of 255, and
  // the last millisecond already gives 0.
  struct Case {
    int at_ms;
    int opacity;
  } cases[] = {{0, 255}, {3999, 255}, {4000, 255}, {4500, 127}, {4999, 0}, {5000, 0}, {60000, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(timer.Opacity(kStart + milliseconds(c.at_ms)), c.opacity) << c.at_ms << " ms";
  }
  int last = 255;
  for (int ms = 4000; ms <= 5000; ms += 10) {  // never brighter on the way out
    const int now = timer.Opacity(kStart + milliseconds(ms));
    EXPECT_LE(now, last) << ms;
    last = now;
  }
}

TEST(FadeTimer, ShowingAgainRestartsTheHold) {
  FadeTimer timer(milliseconds(100), milliseconds(100));
  timer.ShowFrom(kStart);
  timer.ShowFrom(kStart + milliseconds(150));  // half faded: full again
  // 50 ms into the new hold; counted from the first showing, the fade would just have ended.
  EXPECT_EQ(timer.Opacity(kStart + milliseconds(200)), 255);
  EXPECT_EQ(timer.Opacity(kStart + milliseconds(400)), 0);
}

TEST(FadeTimer, PinnedStaysAndUnpinnedAndHiddenIsGoneAtOnce) {
  FadeTimer timer(milliseconds(100), milliseconds(100));
  // Pinning alone is enough: ShowFrom has not been called yet.
  timer.SetPinned(true);
  EXPECT_EQ(timer.Opacity(kStart + std::chrono::hours(5)), 255);
  timer.SetPinned(false);
  timer.ShowFrom(kStart);
  timer.Hide();
  EXPECT_EQ(timer.Opacity(kStart + milliseconds(1)), 0);
}

}  // namespace
}  // namespace tw::hosts
