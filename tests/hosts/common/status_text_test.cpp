// SPDX-License-Identifier: MIT
#include "hosts/common/status_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::hosts {
namespace {

// A running liquid, as a run starts.
RunFlags Liquid(int32_t count) {
  // Relies on a new RunFlags having every mode clear, so that only running and gravity are on and
  // a case adds just the mode it names.
  RunFlags flags;
  flags.particle_count = count;
  flags[ModeFlag::kRunning] = 1;
  flags[ModeFlag::kGravity] = 1;
  return flags;
}

// Starts from an empty string since ComposeStatusLine appends; leaving out the hint argument gives
// the default, F1 keys.
std::string Line(const RunFlags& flags, int speed) {
  std::string text;
  ComposeStatusLine(flags, speed, text);
  return text;
}

TEST(StatusLine, ShowsTheCountTheMotionTheSpeedAndTheKeysHint) {
  RunFlags flags = Liquid(1001);
  EXPECT_EQ(Line(flags, 70), "1001 particles  liquid  70 fps  F1 keys");
  flags.particle_count = 1;
  // Fire takes the place of liquid while gravity is still on, and of gas once gravity is cleared
  // below; a speed of 0 reads as unpaced.
  flags[ModeFlag::kFire] = 1;
  EXPECT_EQ(Line(flags, 0), "1 particle  fire  unpaced  F1 keys");
  flags[ModeFlag::kGravity] = 0;
  EXPECT_EQ(Line(flags, 0), "1 particle  fire  unpaced  F1 keys");
}

TEST(StatusLine, NamesEachModeThatIsOnInAFixedOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*set)(RunFlags&);
    const char* expected;
  } cases[] = {
      {"gas", [](RunFlags& f) { f[ModeFlag::kGravity] = 0; }, "gas"},
      {"boil", [](RunFlags& f) { f[ModeFlag::kBoil] = 1; }, "liquid  boil"},
      {"drift with its period",
       [](RunFlags& f) { f[ModeFlag::kDrift] = 1, f[ModeFlag::kDriftPeriod] = 7; },
       "liquid  drift 7"},
      {"the period alone is not shown", [](RunFlags& f) { f[ModeFlag::kDriftPeriod] = 7; },
       "liquid"},
      {"paused", [](RunFlags& f) { f[ModeFlag::kRunning] = 0; }, "liquid  paused"},
      {"smoothed", [](RunFlags& f) { f[ModeFlag::kSmoothed] = 1; }, "liquid  smoothed"},
      {"blocked colours", [](RunFlags& f) { f[ModeFlag::kBlockedColours] = 1; },
       "liquid  blocked colours"},
      {"marking", [](RunFlags& f) { f[ModeFlag::kMarking] = 1; }, "liquid  marking"},
      {"glow", [](RunFlags& f) { f[ModeFlag::kGlow] = 1; }, "liquid  glow"},
      {"the speaker flag is not shown", [](RunFlags& f) { f[ModeFlag::kSpeaker] = 1; }, "liquid"},
  };
  for (const Case& c : cases) {
    // Fresh flags for each case, so a mode set by one cannot show in the next line.
    RunFlags flags = Liquid(3);
    c.set(flags);
    EXPECT_EQ(Line(flags, 140), std::string("3 particles  ") + c.expected + "  140 fps  F1 keys")
        << c.name;
  }
  RunFlags all{10001, {}};
  // Sets every mode, the speaker too, which the expected line leaves out. Running, gravity and
  // fire are then cleared so that paused and gas can show, and the period gets a value that
  // differs from the 1 filled in.
  all.modes.fill(1);
  all[ModeFlag::kRunning] = 0;
  all[ModeFlag::kGravity] = 0;
  all[ModeFlag::kFire] = 0;
  all[ModeFlag::kDriftPeriod] = 20;
  EXPECT_EQ(Line(all, 560),
            "10001 particles  gas  boil  drift 20  paused  smoothed  blocked colours  marking  "
            "glow  560 fps  F1 keys");
}

TEST(StatusLine, EndsWithTheKeysHintGivenOrWithTheSpeed) {
  const RunFlags flags = Liquid(2);
  std::string text;
  ComposeStatusLine(flags, 35, text, "keys below");
  EXPECT_EQ(text, "2 particles  liquid  35 fps  keys below");
  text.clear();
  // A null hint drops the two spaces before it as well, so the line ends at the speed.
  ComposeStatusLine(flags, 35, text, nullptr);
  EXPECT_EQ(text, "2 particles  liquid  35 fps");
}

TEST(StatusLine, AppendsToWhatTheTextHolds) {
  std::string text = ">";
  ComposeStatusLine(RunFlags{}, 10, text);  // every flag clear: a paused gas
  EXPECT_EQ(text, ">0 particles  gas  paused  10 fps  F1 keys");
}

}  // namespace
}  // namespace tw::hosts
