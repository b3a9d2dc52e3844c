// SPDX-License-Identifier: MIT
#include "hosts/common/speed_choice.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

using Key = SpeedChoice::HostKey;

TEST(SpeedChoice, KeysStepTheLadderOncePerPressAndStopAtItsEnds) {
  struct Step {
    Key key;
    bool down;
    bool repeat;
    int rate;      // after the event
    bool changed;  // what the event returned
  };
  // The rows are one sequence, each starting from the rate the row above left. Repeats and
  // releases of a stepping key change nothing, and a press at the bottom, 10, returns false.
  // Holding the unpaced key gives 0; its release brings back the 20 chosen before.
  const Step steps[] = {
      {Key::kFaster, true, false, 140, true},
      {Key::kFaster, true, true, 140, false},
      {Key::kFaster, false, false, 140, false},
      {Key::kSlower, true, false, 70, true},
      {Key::kSlower, true, false, 35, true},
      {Key::kSlower, true, false, 20, true},
      {Key::kSlower, true, false, 10, true},
      {Key::kSlower, true, false, 10, false},
      {Key::kFaster, true, false, 20, true},
      {Key::kUnpacedWhileHeld, true, false, 0, true},
      {Key::kUnpacedWhileHeld, true, true, 0, false},
      {Key::kUnpacedWhileHeld, false, false, 20, true},
  };
  SpeedChoice speed(70);
  int index = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(speed.Key(s.key, s.down, s.repeat), s.changed) << "step " << index;
    EXPECT_EQ(speed.rate(), s.rate) << "step " << index;
    ++index;
  }
}

TEST(SpeedChoice, ButtonsStepFromASpeedOffTheLadderAndUnpacedIsTheTop) {
  SpeedChoice speed(100);
  EXPECT_TRUE(speed.Step(1));
  EXPECT_EQ(speed.rate(), 140);
  // 0 is unpaced and already the top, so only the step down moves: to 560, the highest paced rung.
  SpeedChoice unpaced(0);
  EXPECT_FALSE(unpaced.Step(1));
  EXPECT_EQ(unpaced.rate(), 0);
  EXPECT_TRUE(unpaced.Step(-1));
  EXPECT_EQ(unpaced.rate(), 560);
  // 1000 lies above 560, so the next step up is unpaced.
  SpeedChoice fastest(1000);
  EXPECT_TRUE(fastest.Step(1));
  EXPECT_EQ(fastest.rate(), 0);
}

TEST(SpeedChoice, AStepWhileF7IsHeldShowsOnlyWhenItIsLetGo) {
  SpeedChoice speed(70);
  speed.Key(Key::kUnpacedWhileHeld, true, false);
  // The step moves the chosen speed from 70 to 35 while the rate stays 0, hence no change
  // returned; letting go then uncovers the 35.
  EXPECT_FALSE(speed.Step(-1));
  EXPECT_EQ(speed.rate(), 0);
  EXPECT_TRUE(speed.LetGo());
  EXPECT_EQ(speed.rate(), 35);
  EXPECT_FALSE(speed.LetGo());
}

}  // namespace
}  // namespace tw::hosts
