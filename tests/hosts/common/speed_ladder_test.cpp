// SPDX-License-Identifier: MIT
#include "hosts/common/speed_ladder.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::hosts {
namespace {

TEST(SpeedLadder, StepsOneRungAtATimeAndStopsAtTheEnds) {
  struct Case {
    int from, slower, faster;
  } cases[] = {
      {10, 10, 20},
      {20, 10, 35},
      {35, 20, 70},
      {70, 35, 140},
      {140, 70, 280},
      {280, 140, 560},
      {560, 280, kUnpaced},
      {kUnpaced, 560, kUnpaced},
      // Speeds from the settings between the rungs go to the nearest rung
      // on the side asked for; below the ladder, slower keeps the speed.
      {100, 70, 140},
      {5, 5, 10},
      {1000, 560, kUnpaced},
      {1, 1, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlowerSpeed(c.from), c.slower) << "from " << c.from;
    EXPECT_EQ(FasterSpeed(c.from), c.faster) << "from " << c.from;
  }
}

TEST(SpeedLadder, FasterFromTheSlowestVisitsEveryRungInOrder) {
  int speed = kSpeedLadder.front();
  for (std::size_t rung = 1; rung < kSpeedLadder.size(); ++rung) {
    speed = FasterSpeed(speed);
    EXPECT_EQ(speed, kSpeedLadder[rung]);
  }
  for (std::size_t rung = kSpeedLadder.size() - 1; rung-- > 0;) {
    speed = SlowerSpeed(speed);
    EXPECT_EQ(speed, kSpeedLadder[rung]);
  }
}

TEST(SpeedLadder, NamesTheSpeed) {
  std::string text = "at ";
  AppendSpeed(text, 35);
  EXPECT_EQ(text, "at 35 fps");
  text.clear();
  AppendSpeed(text, kUnpaced);
  EXPECT_EQ(text, "unpaced");
}

}  // namespace
}  // namespace tw::hosts
