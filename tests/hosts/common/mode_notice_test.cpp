// SPDX-License-Identifier: MIT
#include "hosts/common/mode_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::hosts {
namespace {

// Compares two sets of run flags and checks the notice that describes their difference. The tests
// start from these flags, a running liquid of 1001 particles with glow on, change a copy and pass
// both to ComposeModeNotice. It appends to the string it is given and returns whether there was
// anything to say, so the cases use a fresh string each.
RunFlags Start() {
  RunFlags flags;
  flags.particle_count = 1001;
  flags[ModeFlag::kRunning] = 1;
  flags[ModeFlag::kGravity] = 1;
  flags[ModeFlag::kDriftPeriod] = 5;
  flags[ModeFlag::kGlow] = 1;
  return flags;
}

// The flags of a motion, as the g and f keys leave them.
void SetMotion(RunFlags& flags, Motion motion) {
  // Both flags are written every time, so no earlier motion lingers: liquid is fire 0 and gravity
  // 1, fire is 1 and 1, gas is 0 and 0.
  flags[ModeFlag::kFire] = motion == Motion::kFire ? 1 : 0;
  flags[ModeFlag::kGravity] = motion == Motion::kGas ? 0 : 1;
}

TEST(ModeNotice, SaysWhatOneKeyChanged) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*change)(RunFlags&);
    const char* expected;
  } cases[] = {
      {"g", [](RunFlags& f) { SetMotion(f, Motion::kGas); }, "gas on"},
      {"f", [](RunFlags& f) { SetMotion(f, Motion::kFire); }, "fire on"},
      {"b", [](RunFlags& f) { f[ModeFlag::kBoil] = 1; }, "boil on"},
      {"d", [](RunFlags& f) { f[ModeFlag::kDrift] = 1; }, "drift on"},
      {"*", [](RunFlags& f) { f[ModeFlag::kDriftPeriod] = 6; }, "drift period 6"},
      {"p", [](RunFlags& f) { f[ModeFlag::kRunning] = 0; }, "paused"},
      {"o", [](RunFlags& f) { f[ModeFlag::kSmoothed] = 1; }, "smoothed view on"},
      {"h", [](RunFlags& f) { f[ModeFlag::kBlockedColours] = 1; }, "blocked colours on"},
      {"c", [](RunFlags& f) { f[ModeFlag::kMarking] = 1; }, "marking on"},
      {"1", [](RunFlags& f) { f[ModeFlag::kGlow] = 0; }, "glow off"},
      {"+", [](RunFlags& f) { f.particle_count = 1101; }, "1101 particles"},
  };
  for (const Case& c : cases) {
    RunFlags after = Start();
    c.change(after);
    std::string text;
    EXPECT_TRUE(ComposeModeNotice(Start(), after, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
    // And back again.
    std::string back;
    // Swapping the arguments undoes the change. Here the text only has to differ; the test below
    // gives exact wordings for some ways back.
    EXPECT_TRUE(ComposeModeNotice(after, Start(), back)) << c.name;
    EXPECT_NE(back, text) << c.name;
  }
}

TEST(ModeNotice, NamesTheWayBack) {
  struct Case {
    // Leaving fire names the motion that follows, leaving gas for liquid says only "gas off", and
    // going from gas to fire names just the new one.
    Motion before, after;
    bool paused_before, paused_after;
    const char* expected;
  } cases[] = {
      {Motion::kGas, Motion::kLiquid, false, false, "gas off"},
      {Motion::kFire, Motion::kLiquid, false, false, "fire off, liquid"},
      {Motion::kFire, Motion::kGas, false, false, "fire off, gas"},
      {Motion::kGas, Motion::kFire, false, false, "fire on"},
      {Motion::kLiquid, Motion::kLiquid, true, false, "running"},
  };
  for (const Case& c : cases) {
    RunFlags before = Start();
    RunFlags after = Start();
    SetMotion(before, c.before);
    SetMotion(after, c.after);
    // The flag says running, so the paused value is turned round.
    before[ModeFlag::kRunning] = c.paused_before ? 0 : 1;
    after[ModeFlag::kRunning] = c.paused_after ? 0 : 1;
    std::string text;
    ComposeModeNotice(before, after, text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(ModeNotice, JoinsChangesSeenTogetherAndSaysNothingWithoutOne) {
  RunFlags after = Start();
  after[ModeFlag::kRunning] = 0;
  SetMotion(after, Motion::kGas);
  after.particle_count = 901;
  // The text already there stays in front, and commas come only between changes, not before the
  // first.
  std::string text = "x: ";
  EXPECT_TRUE(ComposeModeNotice(Start(), after, text));
  EXPECT_EQ(text, "x: paused, gas on, 901 particles");
  std::string none = "kept";
  EXPECT_FALSE(ComposeModeNotice(after, after, none));
  RunFlags speaker = after;
  speaker[ModeFlag::kSpeaker] = 1;  // the one flag the hosts never show
  EXPECT_FALSE(ComposeModeNotice(after, speaker, none));
  // Checked once for both calls above: without a change to show, the string is left as it was.
  EXPECT_EQ(none, "kept");
}

}  // namespace
}  // namespace tw::hosts
