// SPDX-License-Identifier: MIT
#include "hosts/common/window_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_environment.h"

namespace tw::hosts {
namespace {

// The map stands in for the environment. It lives until the call is over and the result comes back
// by value, so callers may pass a temporary.
WindowSettingsRead Read(const std::map<std::string, std::string>& environment) {
  return ReadWindowSettings(LookupIn(environment));
}

TEST(WindowSettings, DefaultsWithoutVariables) {
  const auto read = Read({});
  EXPECT_EQ(read.settings.frames_per_second, 70);
  EXPECT_EQ(read.settings.aspect, Aspect::kFourByThree);
  EXPECT_FALSE(read.settings.fullscreen);
  EXPECT_FALSE(read.settings.record_path.has_value());
  EXPECT_FALSE(read.settings.font_path.has_value());
  EXPECT_TRUE(read.problems.empty());
}

TEST(WindowSettings, ReadsGoodValues) {
  const auto read = Read({{"TRICKLEWORKS_SPEED", "0"},
                          {"TRICKLEWORKS_ASPECT", "square"},
                          {"TRICKLEWORKS_FULLSCREEN", "1"},
                          {"TRICKLEWORKS_RECORD", "run.txt"},
                          {"TRICKLEWORKS_FONT", "/fonts/Big.ttf"}});
  // Zero is a valid speed and not a sign of a missing value, which would give 70.
  EXPECT_EQ(read.settings.frames_per_second, 0);
  EXPECT_EQ(read.settings.aspect, Aspect::kSquarePixels);
  EXPECT_TRUE(read.settings.fullscreen);
  EXPECT_EQ(read.settings.record_path, "run.txt");
  EXPECT_EQ(read.settings.font_path, "/fonts/Big.ttf");
  EXPECT_TRUE(read.problems.empty());
  // The highest speed accepted; 1001 is among the bad values below.
  EXPECT_EQ(Read({{"TRICKLEWORKS_SPEED", "1000"}}).settings.frames_per_second, 1000);
}

TEST(WindowSettings, BadValuesAreReportedAndFallBackToTheDefault) {
  struct Case {
    const char* name;
    const char* value;
  };
  // The speeds cover different ways to fail: no number, a negative one, a sign even where the
  // value would be 0, one past the upper limit, a number with text after it, and one too large for
  // a 32-bit int.
  const Case cases[] = {
      {"TRICKLEWORKS_SPEED", "fast"},  {"TRICKLEWORKS_SPEED", "-5"},
      {"TRICKLEWORKS_SPEED", "-0"},    {"TRICKLEWORKS_SPEED", "1001"},
      {"TRICKLEWORKS_SPEED", "70fps"}, {"TRICKLEWORKS_SPEED", "99999999999"},
      {"TRICKLEWORKS_ASPECT", "16:9"}, {"TRICKLEWORKS_FULLSCREEN", "yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
    const auto read = Read({{c.name, c.value}});
    // Fatal, because the next checks index the first problem.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find(c.name), std::string::npos);
    EXPECT_NE(read.problems[0].find(c.value), std::string::npos);
    // All three settings are checked for every case, so a bad value must neither be kept nor
    // disturb the settings that were not given.
    EXPECT_EQ(read.settings.frames_per_second, 70);
    EXPECT_EQ(read.settings.aspect, Aspect::kFourByThree);
    EXPECT_FALSE(read.settings.fullscreen);
  }
}

TEST(WindowSettings, AProblemIsOneLineWhateverTheValueHolds) {
  // Printed raw, the newline would split the message and the escape sequence would recolour a
  // terminal. Both have to appear as visible text, \n and \x1b, with the rest of the value
  // unchanged.
  const auto read = Read({{"TRICKLEWORKS_SPEED", "7\n\x1b[31mred"}});
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find("TRICKLEWORKS_SPEED=7\\n\\x1b[31mred is not"), std::string::npos)
      << read.problems[0];
}

TEST(WindowSettings, AnEmptyValueCountsAsUnset) {
  // An empty speed would otherwise be reported as no number, and an empty record path would be a
  // file name. Both must look as if the variable were not there, with no problem reported.
  const auto read = Read({{"TRICKLEWORKS_SPEED", ""}, {"TRICKLEWORKS_RECORD", ""}});
  EXPECT_EQ(read.settings.frames_per_second, 70);
  EXPECT_FALSE(read.settings.record_path.has_value());
  EXPECT_TRUE(read.problems.empty());
}

}  // namespace
}  // namespace tw::hosts
