// SPDX-License-Identifier: MIT
#include "hosts/common/status_texts.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

RunFlags Running() {
  RunFlags flags;
  flags.particle_count = 1001;
  flags[ModeFlag::kRunning] = 1;
  flags[ModeFlag::kGravity] = 1;
  // Drift itself stays off, so the period must not show in the expected lines.
  flags[ModeFlag::kDriftPeriod] = 5;
  return flags;
}

TEST(StatusTexts, TheFirstReadingOfARunGivesTheLineAndNoNotice) {
  StatusTexts status(nullptr);
  const StatusTexts::Changes first = status.Update(Running(), 70);
  EXPECT_TRUE(first.line);
  EXPECT_FALSE(first.notice);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps");
  const StatusTexts::Changes same = status.Update(Running(), 70);
  EXPECT_FALSE(same.line);
  EXPECT_FALSE(same.notice);
  // A flag neither shows is no change either.
  RunFlags speaker = Running();
  speaker[ModeFlag::kSpeaker] = 1;
  const StatusTexts::Changes unseen = status.Update(speaker, 70);
  EXPECT_FALSE(unseen.line);
  EXPECT_FALSE(unseen.notice);
}

TEST(StatusTexts, AChangeOfTheFlagsGivesTheLineAndTheNoticeAChangeOfSpeedOnlyTheLine) {
  StatusTexts status(nullptr);
  // Sets the reading that later ones are compared with; a first reading gives no notice, so
  // without it the change to gas would go unannounced.
  status.Update(Running(), 70);
  RunFlags gas = Running();
  gas[ModeFlag::kGravity] = 0;
  gas[ModeFlag::kRunning] = 0;
  // Two flags change in one reading and share one notice, which puts paused first, while the line
  // puts gas first.
  const StatusTexts::Changes changed = status.Update(gas, 70);
  EXPECT_TRUE(changed.line);
  EXPECT_TRUE(changed.notice);
  EXPECT_EQ(status.notice(), "paused, gas on");
  EXPECT_EQ(status.line(), "1001 particles  gas  paused  70 fps");

  const StatusTexts::Changes faster = status.Update(gas, 140);
  EXPECT_TRUE(faster.line);
  EXPECT_FALSE(faster.notice);
  EXPECT_EQ(status.line(), "1001 particles  gas  paused  140 fps");
  // A speed notice has its own call, since Update gives none for a new speed.
  status.SpeedChanged(0);
  EXPECT_EQ(status.notice(), "speed unpaced");
}

TEST(StatusTexts, ANewRunCountsChangesFromItsOwnFirstReading) {
  StatusTexts status(nullptr);
  RunFlags gas = Running();
  gas[ModeFlag::kGravity] = 0;
  status.Update(gas, 70);
  // Drops the gas reading as the base for comparison. Without this the liquid below would count as
  // a change of flags and give a notice.
  status.Start();
  const StatusTexts::Changes first = status.Update(Running(), 70);
  EXPECT_TRUE(first.line);
  EXPECT_FALSE(first.notice);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps");
}

TEST(StatusTexts, TheHostsKeysHintClosesTheLine) {
  StatusTexts status("F1 keys");
  status.Update(Running(), 0);
  EXPECT_EQ(status.line(), "1001 particles  liquid  unpaced  F1 keys");
}

// Going back in the run: the line says how far, before the hint, and a
// step back or forth is a new line but no notice; back in the present, as
// before.
TEST(StatusTexts, TheLineSaysHowFarBackThePictureIs) {
  StatusTexts status("F1 keys");
  status.Update(Running(), 70);
  // 861 frames at 70 a second are 12.3 s. The flags and the speed are as before, so the distance
  // alone makes the new line.
  const StatusTexts::Changes back = status.Update(Running(), 70, 861);
  EXPECT_TRUE(back.line);
  EXPECT_FALSE(back.notice);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps  \u221212.3 s  F1 keys");
  EXPECT_FALSE(status.Update(Running(), 70, 861).line);
  // A distance of 0 takes that part out again, leaving the line of the present.
  status.Update(Running(), 70, 0);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps  F1 keys");
  StatusTexts page(nullptr);
  // 7 frames are 0.1 s; with no hint the distance closes the line.
  page.Update(Running(), 70, 7);
  EXPECT_EQ(page.line(), "1001 particles  liquid  70 fps  \u22120.1 s");
}

}  // namespace
}  // namespace tw::hosts
