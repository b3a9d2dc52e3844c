// SPDX-License-Identifier: MIT
#include "hosts/window/status_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace tw::hosts {
namespace {

using std::chrono::milliseconds;
using Clock = StatusDisplay::Clock;
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);
const Rect kArea{0, 0, 960, 720};

RunFlags Flags() {
  RunFlags flags;
  flags.particle_count = 1001;
  flags[ModeFlag::kRunning] = 1;
  flags[ModeFlag::kGravity] = 1;
  return flags;
}

std::size_t Labels(StatusDisplay& status) {
  return status.Decorations(kArea).labels.size();
}

TEST(StatusDisplay, ShowsAtTheStartAndAfterAChangeThenFadesAway) {
  StatusDisplay status;
  status.Start(kStart);
  EXPECT_TRUE(status.Update(Flags(), 70, {}, kStart));
  EXPECT_TRUE(status.Visible());
  ASSERT_EQ(Labels(status), 1u);  // the line, no notice: nothing changed yet
  const PictureLabel line = status.Decorations(kArea).labels[0];
  EXPECT_EQ(line.opacity, 255);
  // Along the bottom, inside the picture, three times the font's size.
  EXPECT_EQ(line.place.h, 3 * kTextPictureHeight);
  EXPECT_LE(line.place.y + line.place.h, kArea.h);
  EXPECT_GE(line.place.y, kArea.h - line.place.h - 10);
  EXPECT_EQ(line.place.w, 3 * line.w);

  EXPECT_FALSE(status.Update(Flags(), 70, {}, kStart + milliseconds(100)));  // nothing new
  EXPECT_TRUE(status.Update(Flags(), 70, {}, kStart + milliseconds(4500)));  // fading
  EXPECT_TRUE(status.Visible());
  status.Update(Flags(), 70, {}, kStart + milliseconds(6000));
  EXPECT_FALSE(status.Visible());

  RunFlags gas = Flags();
  gas[ModeFlag::kGravity] = 0;
  EXPECT_TRUE(status.Update(gas, 70, {}, kStart + milliseconds(7000)));
  EXPECT_TRUE(status.Visible());
  ASSERT_EQ(Labels(status), 2u);  // the line and the notice
  const PictureLabel notice = status.Decorations(kArea).labels[1];
  EXPECT_EQ(notice.w, 6 * kGlyphAdvance - 1 + 2 * kTextPadding);  // "gas on"
  EXPECT_LT(notice.place.y, kArea.h / 4);                         // at the top
  // The notice goes first; the line stays a little longer.
  status.Update(gas, 70, {}, kStart + milliseconds(9000));
  EXPECT_EQ(Labels(status), 1u);
}

TEST(StatusDisplay, F3TakesEverythingOffThenPutsTheLineOnToStay) {
  StatusDisplay status;
  status.Start(kStart);
  status.Update(Flags(), 70, {}, kStart);
  status.ToggleLine();
  EXPECT_TRUE(status.Update(Flags(), 70, {}, kStart + milliseconds(1)));
  EXPECT_FALSE(status.Visible());
  RunFlags paused = Flags();
  paused[ModeFlag::kRunning] = 0;
  status.Update(paused, 70, {}, kStart + milliseconds(2));  // a change: still off
  EXPECT_FALSE(status.Visible());
  status.ToggleLine();
  status.Update(paused, 70, {}, kStart + std::chrono::hours(2));
  EXPECT_TRUE(status.Visible());
  EXPECT_EQ(status.Decorations(kArea).labels[0].opacity, 255);
}

// After the fade nothing shows: the first F3 brings the line back to stay,
// the next takes it off again.
TEST(StatusDisplay, F3AfterTheFadeShowsTheLine) {
  StatusDisplay status;
  status.Start(kStart);
  status.Update(Flags(), 70, {}, kStart);
  const auto faded = kStart + std::chrono::seconds(30);
  status.Update(Flags(), 70, {}, faded);
  ASSERT_FALSE(status.Visible());
  status.ToggleLine();
  EXPECT_TRUE(status.Update(Flags(), 70, {}, faded + milliseconds(1)));
  EXPECT_TRUE(status.Visible());
  status.Update(Flags(), 70, {}, faded + std::chrono::hours(1));
  ASSERT_EQ(Labels(status), 1u);
  EXPECT_EQ(status.Decorations(kArea).labels[0].opacity, 255);
  status.ToggleLine();
  status.Update(Flags(), 70, {}, faded + std::chrono::hours(1) + milliseconds(1));
  EXPECT_FALSE(status.Visible());
}

// Under F1's table the line and the notices give way, and come back after.
TEST(StatusDisplay, TheHelpCoversTheLineAndTheNoticesButNotTheRing) {
  StatusDisplay status;
  status.Start(kStart);
  status.ToggleMarker();
  status.Update(Flags(), 70, {}, kStart);
  status.Covered(true);
  RunFlags gas = Flags();
  gas[ModeFlag::kGravity] = 0;
  EXPECT_TRUE(status.Update(gas, 70, {}, kStart + milliseconds(1)));
  EXPECT_TRUE(status.Visible());  // the ring
  EXPECT_EQ(Labels(status), 0u);
  status.Covered(false);
  EXPECT_TRUE(status.Update(gas, 70, {}, kStart + milliseconds(2)));
  EXPECT_EQ(Labels(status), 2u);  // the line and the gas notice
}

TEST(StatusDisplay, TheRingCirclesTheCentreOfTheCursorsPixel) {
  StatusDisplay status;
  status.Start(kStart);
  status.Update(Flags(), 70, {}, kStart);
  EXPECT_TRUE(status.Decorations(kArea).light.empty());
  status.ToggleMarker();
  EXPECT_TRUE(status.Update(Flags(), 70, {160, 100}, kStart + milliseconds(10)));
  status.Update(Flags(), 70, {160, 100}, kStart + std::chrono::hours(1));
  EXPECT_TRUE(status.Visible());  // the ring alone
  const PictureDecorations drawn = status.Decorations({100, 50, 960, 720});
  ASSERT_FALSE(drawn.light.empty());
  ASSERT_FALSE(drawn.dark.empty());
  EXPECT_TRUE(drawn.labels.empty());
  // Picture pixel (160, 100) covers x 580..582, y 410..413 of that area.
  double sum_x = 0;
  double sum_y = 0;
  for (const RingPoint& point : drawn.light) sum_x += point.x, sum_y += point.y;
  EXPECT_NEAR(sum_x / static_cast<double>(drawn.light.size()), 581, 0.5);
  EXPECT_NEAR(sum_y / static_cast<double>(drawn.light.size()), 411, 0.5);
  const RingPoint top = drawn.light[0];
  const double radius = std::hypot(top.x - 581, top.y - 411);
  EXPECT_GE(radius, 5);  // clear of the pixel itself
  // A move of the cursor is a change; none is not.
  EXPECT_TRUE(status.Update(Flags(), 70, {161, 100}, kStart + std::chrono::hours(1)));
  EXPECT_FALSE(status.Update(Flags(), 70, {161, 100}, kStart + std::chrono::hours(1)));
}

TEST(StatusDisplay, ASpeedNoticeShowsTheLineWithTheNewSpeed) {
  StatusDisplay status;
  status.Start(kStart);
  status.Update(Flags(), 70, {}, kStart);
  status.Update(Flags(), 70, {}, kStart + milliseconds(6000));
  ASSERT_FALSE(status.Visible());
  status.SpeedChanged(140, kStart + milliseconds(6001));
  EXPECT_TRUE(status.Update(Flags(), 140, {}, kStart + milliseconds(6002)));
  const PictureDecorations drawn = status.Decorations(kArea);
  ASSERT_EQ(drawn.labels.size(), 2u);
  // "1001 particles  liquid  140 fps  F1 keys": one column wider than at 70.
  EXPECT_EQ(drawn.labels[0].w, 40 * kGlyphAdvance - 1 + 2 * kTextPadding);
  EXPECT_EQ(drawn.labels[1].w, 13 * kGlyphAdvance - 1 + 2 * kTextPadding);
}

}  // namespace
}  // namespace tw::hosts
