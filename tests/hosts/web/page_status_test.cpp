// SPDX-License-Identifier: MIT
#include "hosts/web/page_status.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

// The flags not set here keep their defaults, which the status line shows as liquid and not
// paused.
RunFlags Running() {
  RunFlags flags;
  flags.particle_count = 1001;
  flags.drift_period = 5;
  return flags;
}

TEST(PageStatus, TheFirstReadingOfARunGivesTheLineAndNoNotice) {
  PageStatus status;
  // With no earlier reading to compare against, the line is new but no flag counts as changed.
  const PageStatus::Changes first = status.Update(Running(), 70);
  EXPECT_TRUE(first.line);
  EXPECT_FALSE(first.notice);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps");
  const PageStatus::Changes same = status.Update(Running(), 70);
  EXPECT_FALSE(same.line);
  EXPECT_FALSE(same.notice);
}

TEST(PageStatus, AChangeOfTheFlagsGivesTheLineAndTheNoticeAChangeOfSpeedOnlyTheLine) {
  PageStatus status;
  status.Update(Running(), 70);
  RunFlags gas = Running();
  gas.motion = Motion::kGas;
  gas.paused = true;
  // Two flags changed since the last reading, and they share a single notice.
  const PageStatus::Changes changed = status.Update(gas, 70);
  EXPECT_TRUE(changed.line);
  EXPECT_TRUE(changed.notice);
  EXPECT_EQ(status.notice(), "paused, gas on");
  EXPECT_EQ(status.line(), "1001 particles  gas  paused  70 fps");

  // A new speed alone rewrites the line; its notice comes from SpeedChanged, where 0 reads as
  // unpaced.
  const PageStatus::Changes faster = status.Update(gas, 140);
  EXPECT_TRUE(faster.line);
  EXPECT_FALSE(faster.notice);
  EXPECT_EQ(status.line(), "1001 particles  gas  paused  140 fps");
  status.SpeedChanged(0);
  EXPECT_EQ(status.notice(), "speed unpaced");
}

TEST(PageStatus, ANewRunCountsChangesFromItsOwnFirstReading) {
  PageStatus status;
  RunFlags gas = Running();
  gas.motion = Motion::kGas;
  status.Update(gas, 70);
  // Start drops the gas reading. Without it, the return to liquid below would count as a change
  // and raise a notice.
  status.Start();
  const PageStatus::Changes first = status.Update(Running(), 70);
  EXPECT_TRUE(first.line);
  EXPECT_FALSE(first.notice);
  EXPECT_EQ(status.line(), "1001 particles  liquid  70 fps");
}

}  // namespace
}  // namespace tw::hosts
