// SPDX-License-Identifier: MIT
#include "hosts/common/help_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tw::hosts {
namespace {

// Lays small key tables out with a made-up font, so that the expected widths and heights follow
// from the point size by plain arithmetic. A row with a null key is a heading; the others pair a
// key with what it does. Tests on this table go through LayOut, those with tables of their own
// call LayOutHelp directly, and two of these pass the result to ExpectDrawnWhole, which measures
// the pieces again with the same font.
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
  // Integer division rounds down: at size 11 the three letters of "Esc" are 3 * 11 * 3 / 5 = 19
  // wide as a key, and 16 as an action.
  const int width =
      kind == HelpText::kAction ? letters * point_size / 2 : letters * point_size * 3 / 5;
  return {width, point_size + point_size / 4};
}

HelpLayout LayOut(int width, int height) {
  return LayOutHelp(kRows, width, height, FakeMeasure);
}

TEST(HelpLayout, TakesTheLargestFontThatFits) {
  const Size areas[] = {{960, 720}, {1280, 1024}, {640, 400}, {320, 200}, {2000, 180}};
  for (const Size& area : areas) {
    SCOPED_TRACE(testing::Message() << area.w << "x" << area.h);
    const HelpLayout layout = LayOut(area.w, area.h);
    EXPECT_LE(layout.box.w, area.w);
    EXPECT_LE(layout.box.h, area.h);
    if (layout.point_size < kLargestHelpFont) {
      // Measures the same table one size up: the callback ignores the size it is asked for, and
      // the huge area leaves room, so the box is what the next size would need. If that also
      // fitted the area, the layout had stopped too early.
      const HelpLayout bigger = LayOutHelp(
          kRows, 100000, 100000,
          [&](const char* t, int, HelpText k) { return FakeMeasure(t, layout.point_size + 1, k); });
      EXPECT_TRUE(bigger.box.w > area.w || bigger.box.h > area.h) << "size " << layout.point_size;
    }
  }
  // With room to spare it is the upper limit, not the area, that sets the size.
  EXPECT_EQ(LayOut(100000, 100000).point_size, kLargestHelpFont);
}

TEST(HelpLayout, PutsTheActionsRightOfTheWidestKeyAndEveryRowOnALineWithGapsAboveHeadings) {
  const HelpLayout layout = LayOut(2000, 1500);  // room for every row on one line
  ASSERT_EQ(layout.columns, 1);
  const int size = layout.point_size;
  const int line = size + size / 4;
  EXPECT_EQ(layout.line_height, line);
  // Headings do not count here: the first one has 28 letters against the 19 of this key, yet the
  // actions start one line height right of the key.
  const int widest_key = FakeMeasure("keypad + / keypad -", size, HelpText::kKey).w;
  EXPECT_EQ(layout.action_column, layout.margin + widest_key + line);
  const int widest_action = FakeMeasure("100 particles more / fewer", size, HelpText::kAction).w;
  EXPECT_EQ(layout.box.w, layout.action_column + widest_action + layout.margin);
  EXPECT_EQ(layout.heading_gap, line / 2);
  // Five lines, and a gap above the second heading only.
  EXPECT_EQ(layout.box.h, 5 * line + line / 2 + 2 * layout.margin);
}

// Every piece inside the box, none over another, and the text of each row
// in order: its key, then its action's words.
void ExpectDrawnWhole(const HelpLayout& layout, std::span<const KeyHelpRow> rows) {
  std::string drawn;
  std::string wanted;
  for (const KeyHelpRow& row : rows) {
    // A heading has no key, so it adds only its own text.
    if (row.key != nullptr) wanted += std::string(row.key) + " ";
    wanted += std::string(row.action) + " ";
  }
  for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
    const HelpPiece& piece = layout.pieces[i];
    const Size size = FakeMeasure(piece.text.c_str(), layout.point_size, piece.kind);
    EXPECT_GE(piece.x, layout.margin) << piece.text;
    EXPECT_GE(piece.y, layout.margin) << piece.text;
    EXPECT_LE(piece.x + size.w, layout.box.w - layout.margin) << piece.text;
    EXPECT_LE(piece.y + layout.line_height, layout.box.h - layout.margin) << piece.text;
    // Comparing with the earlier pieces alone covers each pair once.
    for (std::size_t j = 0; j < i; ++j) {
      const HelpPiece& other = layout.pieces[j];
      const int other_w = FakeMeasure(other.text.c_str(), layout.point_size, other.kind).w;
      // Pieces on one line may touch but not overlap: one must end at or before the x where the
      // other starts.
      const bool apart =
          piece.y != other.y || piece.x >= other.x + other_w || other.x >= piece.x + size.w;
      EXPECT_TRUE(apart) << "\"" << piece.text << "\" over \"" << other.text << "\"";
    }
    drawn += piece.text + " ";
  }
  // Each piece is followed by one blank, so an action split at its blanks joins up again to the
  // original text. A lost word, a split inside a word or pieces out of row order would show here.
  EXPECT_EQ(drawn, wanted);
}

TEST(HelpLayout, WrapsALongActionAtItsBlanksForALargerFont) {
  constexpr KeyHelpRow rows[] = {
      {nullptr, "Keys"},
      {"F3",
       "the status line and the notices over the picture off while they show, else the "
       "line on to stay (they show for a few seconds at the start, then fade)"},
      {"F4", "a ring around the cursor's pixel"},
  };
  const HelpLayout layout = LayOutHelp(rows, 960, 720, FakeMeasure);
  EXPECT_LE(layout.box.w, 960);
  EXPECT_LE(layout.box.h, 720);
  // On one line the longest action would take 140 half-size letters.
  EXPECT_GT(layout.point_size, (960 - 2 * 10) * 2 / 140);
  EXPECT_EQ(layout.point_size, kLargestHelpFont) << "three short rows fit at the largest";
  // Unwrapped, the table makes five pieces: one heading, and a key and an action for each of two
  // rows.
  EXPECT_GT(layout.pieces.size(), 5u) << "the long action was not wrapped";
  ExpectDrawnWhole(layout, rows);
}

TEST(HelpLayout, ATallTableTakesTwoColumnsWhenTheTextIsLargerSo) {
  std::vector<std::string> names;
  // All names are made before any row points into them: a push_back that moves the strings would
  // leave earlier c_str() pointers dangling.
  for (int i = 0; i < 40; ++i) names.push_back("key" + std::to_string(i));
  std::vector<KeyHelpRow> rows{{nullptr, "The first group"}};
  for (int i = 0; i < 40; ++i) {
    // The second heading goes in before key25, which makes 42 rows: 40 keys and two headings.
    if (i == 25) rows.push_back({nullptr, "The second group"});
    rows.push_back({names[static_cast<std::size_t>(i)].c_str(), "a short action"});
  }
  const HelpLayout layout = LayOutHelp(rows, 960, 720, FakeMeasure);
  EXPECT_EQ(layout.columns, 2);
  EXPECT_LE(layout.box.w, 960);
  EXPECT_LE(layout.box.h, 720);
  // In one column 42 lines and margins must fit in 720: a size of at most 13.
  EXPECT_GT(layout.point_size, 720 * 4 / 5 / 44);
  ExpectDrawnWhole(layout, rows);
  // The second column starts right of the first, at the top.
  int second_x = 0;
  // The largest x of any piece stands for the second column; in the box's left part it would mean
  // that nothing was placed beside the first.
  for (const HelpPiece& piece : layout.pieces) second_x = std::max(second_x, piece.x);
  EXPECT_GT(second_x, layout.box.w / 2 - layout.line_height * 2);
}

TEST(HelpLayout, AHeadingWiderThanTheColumnsWidensTheBox) {
  constexpr KeyHelpRow rows[] = {{nullptr, "a very long heading over a narrow table"}, {"a", "b"}};
  const HelpLayout layout = LayOutHelp(rows, 960, 720, FakeMeasure);
  // Key and action are one letter each, so the heading alone decides the width, with a margin on
  // either side.
  const int heading = FakeMeasure(rows[0].action, layout.point_size, HelpText::kHeading).w;
  EXPECT_EQ(layout.box.w, heading + 2 * layout.margin);
}

TEST(HelpLayout, AnAreaTooSmallForAnyFontGetsTheSmallest) {
  const HelpLayout layout = LayOut(40, 30);
  EXPECT_EQ(layout.point_size, kSmallestHelpFont);
  // The box keeps the size the text needs and is not cut down to the area, so a caller can get one
  // larger than it asked for.
  EXPECT_GT(layout.box.w, 40);
}

}  // namespace
}  // namespace tw::hosts
