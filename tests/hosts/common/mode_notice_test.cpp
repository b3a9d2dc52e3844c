// SPDX-License-Identifier: MIT
#include "hosts/common/mode_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::hosts {
namespace {

// Checks the short text that tells the user which run settings changed. Tests take two copies of
// these flags, alter one or both, and give them to ComposeModeNotice as before and after. It adds
// its words to the caller's string and returns whether anything differed. Because it compares two
// states and sees no keys, several changes can end up in one notice.
RunFlags Start() {
  RunFlags flags;
  flags.particle_count = 1001;
  flags.drift_period = 5;
  flags.glow = true;
  return flags;
}

TEST(ModeNotice, SaysWhatOneKeyChanged) {
  struct Case {
    const char* name;
    void (*change)(RunFlags&);
    const char* expected;
  } cases[] = {
      {"g", [](RunFlags& f) { f.motion = Motion::kGas; }, "gas on"},
      {"f", [](RunFlags& f) { f.motion = Motion::kFire; }, "fire on"},
      {"b", [](RunFlags& f) { f.boil = true; }, "boil on"},
      {"d", [](RunFlags& f) { f.drift = true; }, "drift on"},
      {"*", [](RunFlags& f) { f.drift_period = 6; }, "drift period 6"},
      {"p", [](RunFlags& f) { f.paused = true; }, "paused"},
      {"o", [](RunFlags& f) { f.smoothed = true; }, "smoothed view on"},
      {"h", [](RunFlags& f) { f.blocked_colours = true; }, "blocked colours on"},
      {"c", [](RunFlags& f) { f.marking = true; }, "marking on"},
      {"1", [](RunFlags& f) { f.glow = false; }, "glow off"},
      {"+", [](RunFlags& f) { f.particle_count = 1101; }, "1101 particles"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that exactly one setting differs from Start.
    RunFlags after = Start();
    c.change(after);
    std::string text;
    EXPECT_TRUE(ComposeModeNotice(Start(), after, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
    // And back again.
    std::string back;
    EXPECT_TRUE(ComposeModeNotice(after, Start(), back)) << c.name;
    // Turning a setting back must read differently from turning it on, or the user could not tell
    // the two apart. The exact words for some of these are checked in the next test.
    EXPECT_NE(back, text) << c.name;
  }
}

TEST(ModeNotice, NamesTheWayBack) {
  struct Case {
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
    before.motion = c.before;
    after.motion = c.after;
    before.paused = c.paused_before;
    after.paused = c.paused_after;
    std::string text;
    ComposeModeNotice(before, after, text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(ModeNotice, JoinsChangesSeenTogetherAndSaysNothingWithoutOne) {
  RunFlags after = Start();
  after.paused = true;
  after.motion = Motion::kGas;
  after.particle_count = 901;
  // The text already there stays in front and gets no comma after it; commas go only between
  // changes.
  std::string text = "x: ";
  EXPECT_TRUE(ComposeModeNotice(Start(), after, text));
  EXPECT_EQ(text, "x: paused, gas on, 901 particles");
  std::string none = "kept";
  // Equal flags must leave the string as it was, so a caller can go by the result alone.
  EXPECT_FALSE(ComposeModeNotice(after, after, none));
  EXPECT_EQ(none, "kept");
}

}  // namespace
}  // namespace tw::hosts
