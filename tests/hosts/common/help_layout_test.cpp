// SPDX-License-Identifier: MIT
#include "hosts/common/help_layout.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tw::hosts {
namespace {

// Checks how the key table is sized and placed, with a made-up text measure so that the results
// follow from plain arithmetic and need no real font. LayOut passes these rows and FakeMeasure to
// LayOutHelp, and the tests work out the expected columns and box again from the font size it
// chose. A row with a null key is a heading.
constexpr KeyHelpRow kRows[] = {
    {nullptr, "A heading wider than any key"},
    {"Esc", "end the run"},
    {"keypad + / keypad -", "100 particles more / fewer"},
    {nullptr, "Another"},
    {"F1", "this table"},
};

// A font whose letters are half as wide as its size (bold ones a bit wider)
// and whose lines are a quarter taller.
Size FakeMeasure(const char* text, int point_size, HelpText kind) {
  const int letters = static_cast<int>(std::strlen(text));
  // Multiplying before dividing rounds the whole text once, not letter by letter. At size 20,
  // "Esc" is 3 * 20 * 3 / 5 = 36 wide as a key and 30 as an action.
  const int width =
      kind == HelpText::kAction ? letters * point_size / 2 : letters * point_size * 3 / 5;
  return {width, point_size + point_size / 4};
}

HelpLayout LayOut(int width, int height) {
  return LayOutHelp(kRows, width, height, FakeMeasure);
}

TEST(HelpLayout, TakesTheLargestFontThatFits) {
  // Without margins the table is about 25.65 font sizes wide and 6.9 high, so the low 2000 by 180
  // area tests the height and the others the width.
  const Size areas[] = {{960, 720}, {1280, 1024}, {640, 400}, {320, 200}, {2000, 180}};
  for (const Size& area : areas) {
    SCOPED_TRACE(testing::Message() << area.w << "x" << area.h);
    const HelpLayout layout = LayOut(area.w, area.h);
    EXPECT_LE(layout.box.w, area.w);
    EXPECT_LE(layout.box.h, area.h);
    if (layout.point_size < kLargestHelpFont) {
      // The measure ignores the size it is asked for and answers for one point more than the
      // chosen size. The huge area accepts that at once, which gives the box the next size would
      // have needed.
      const HelpLayout bigger = LayOutHelp(
          kRows, 100000, 100000,
          [&](const char* t, int, HelpText k) { return FakeMeasure(t, layout.point_size + 1, k); });
      EXPECT_TRUE(bigger.box.w > area.w || bigger.box.h > area.h) << "size " << layout.point_size;
    }
  }
  EXPECT_EQ(LayOut(100000, 100000).point_size, kLargestHelpFont);
}

TEST(HelpLayout, PutsTheActionsRightOfTheWidestKeyAndEveryRowOnALineWithGapsAboveHeadings) {
  const HelpLayout layout = LayOut(960, 720);
  const int size = layout.point_size;
  const int line = size + size / 4;
  EXPECT_EQ(layout.line_height, line);
  const int widest_key = FakeMeasure("keypad + / keypad -", size, HelpText::kKey).w;
  // The first heading is wider than the widest key, 28 letters against 19, yet must not push the
  // actions to the right.
  EXPECT_EQ(layout.action_column, layout.margin + widest_key + line);
  const int widest_action = FakeMeasure("100 particles more / fewer", size, HelpText::kAction).w;
  EXPECT_EQ(layout.box.w, layout.action_column + widest_action + layout.margin);
  EXPECT_EQ(layout.heading_gap, line / 2);
  // Five lines, and a gap above the second heading only.
  EXPECT_EQ(layout.box.h, 5 * line + line / 2 + 2 * layout.margin);
}

TEST(HelpLayout, AHeadingWiderThanTheColumnsWidensTheBox) {
  constexpr KeyHelpRow rows[] = {{nullptr, "a very long heading over a narrow table"}, {"a", "b"}};
  const HelpLayout layout = LayOutHelp(rows, 960, 720, FakeMeasure);
  const int heading = FakeMeasure(rows[0].action, layout.point_size, HelpText::kHeading).w;
  EXPECT_EQ(layout.box.w, heading + 2 * layout.margin);
}

TEST(HelpLayout, AnAreaTooSmallForAnyFontGetsTheSmallest) {
  const HelpLayout layout = LayOut(40, 30);
  EXPECT_EQ(layout.point_size, kSmallestHelpFont);
  // The box may be larger than the area, so a caller cannot count on it fitting.
  EXPECT_GT(layout.box.w, 40);
}

}  // namespace
}  // namespace tw::hosts
