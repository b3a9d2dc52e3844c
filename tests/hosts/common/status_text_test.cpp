// SPDX-License-Identifier: MIT
#include "hosts/common/status_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::hosts {
namespace {

// Leaves out the last argument, so the lines it returns end with the default keys hint.
std::string Line(const RunFlags& flags, int speed) {
  std::string text;
  ComposeStatusLine(flags, speed, text);
  return text;
}

TEST(StatusLine, ShowsTheCountTheMotionTheSpeedAndTheKeysHint) {
  RunFlags flags;
  flags.particle_count = 1001;
  EXPECT_EQ(Line(flags, 70), "1001 particles  liquid  70 fps  F1 keys");
  // A count of one takes the singular, and a speed of 0 is written as "unpaced" rather than as a
  // number of frames.
  flags.particle_count = 1;
  flags.motion = Motion::kFire;
  EXPECT_EQ(Line(flags, 0), "1 particle  fire  unpaced  F1 keys");
}

TEST(StatusLine, NamesEachModeThatIsOnInAFixedOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each one changes
    // only the fields its case is about, so the drift period can be set with drift itself left
    // off.
    void (*set)(RunFlags&);
    const char* expected;
  } cases[] = {
      {"gas", [](RunFlags& f) { f.motion = Motion::kGas; }, "gas"},
      {"boil", [](RunFlags& f) { f.boil = true; }, "liquid  boil"},
      {"drift with its period", [](RunFlags& f) { f.drift = true, f.drift_period = 7; },
       "liquid  drift 7"},
      {"the period alone is not shown", [](RunFlags& f) { f.drift_period = 7; }, "liquid"},
      {"paused", [](RunFlags& f) { f.paused = true; }, "liquid  paused"},
      {"smoothed", [](RunFlags& f) { f.smoothed = true; }, "liquid  smoothed"},
      {"blocked colours", [](RunFlags& f) { f.blocked_colours = true; }, "liquid  blocked colours"},
      {"marking", [](RunFlags& f) { f.marking = true; }, "liquid  marking"},
      {"glow", [](RunFlags& f) { f.glow = true; }, "liquid  glow"},
  };
  // Every case starts from fresh flags, so its mode stands alone between the count and the speed.
  // Parts are parted by two spaces, and the expected text has to keep to that.
  for (const Case& c : cases) {
    RunFlags flags;
    flags.particle_count = 3;
    c.set(flags);
    EXPECT_EQ(Line(flags, 140), std::string("3 particles  ") + c.expected + "  140 fps  F1 keys")
        << c.name;
  }
  // The values are given by position, so a field added or moved in RunFlags shifts them. The 20 is
  // the drift period that shows up as "drift 20".
  RunFlags all{10001, Motion::kGas, true, true, 20, true, true, true, true, true};
  EXPECT_EQ(Line(all, 560),
            "10001 particles  gas  boil  drift 20  paused  smoothed  blocked colours  marking  "
            "glow  560 fps  F1 keys");
}

TEST(StatusLine, EndsWithTheKeysHintGivenOrWithTheSpeed) {
  RunFlags flags;
  flags.particle_count = 2;
  std::string text;
  ComposeStatusLine(flags, 35, text, "keys below");
  EXPECT_EQ(text, "2 particles  liquid  35 fps  keys below");
  // The line is appended to the string, so without clearing it the second line would follow the
  // first.
  text.clear();
  // A null hint drops the two spaces before it as well, so the line ends right after the speed.
  ComposeStatusLine(flags, 35, text, nullptr);
  EXPECT_EQ(text, "2 particles  liquid  35 fps");
}

TEST(StatusLine, AppendsToWhatTheTextHolds) {
  // Default flags give a count of zero, which takes the plural, and liquid motion.
  std::string text = ">";
  ComposeStatusLine(RunFlags{}, 10, text);
  EXPECT_EQ(text, ">0 particles  liquid  10 fps  F1 keys");
}

}  // namespace
}  // namespace tw::hosts
