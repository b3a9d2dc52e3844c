// SPDX-License-Identifier: MIT
// Where the window draws the picture again under what it draws over it: all
// of it, where it was and where it goes, whenever one part must be drawn
// again, and nothing while it can stay.
#include "hosts/common/decoration_repair.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::hosts {
namespace {

// Gives RepairUnder the rectangles that lay over the picture before, those that go there now and
// the bands of the picture just drawn, and compares the rectangles to draw again. Either nothing
// is expected, or all the old ones followed by all the new ones, each cut to the window. The order
// in which rectangles are added is therefore part of the result.
DecorationRects RectsOf(std::initializer_list<Rect> rects) {
  DecorationRects made;
  for (const Rect& rect : rects) made.Add(rect);
  return made;
}

// Keeps order and repeats, so a label that stays put is expected twice, once from before and once
// from now.
std::vector<Rect> All(const Repair& repair) {
  return {repair.all().begin(), repair.all().end()};
}

TEST(DecorationRepair, RedrawsUnderEverythingDrawnOverThePictureWhenAnyOfItMust) {
  // Cuts the results: 11 pixels from -3 leave 8 from 0, and 11 from 955 leave the 5 up to 960.
  const Rect bounds{0, 0, 960, 720};
  // Covers rows 690 to 713. A band from 714 on only touches it, while one over rows 700 to 703
  // overlaps.
  const Rect line{10, 690, 500, 24};
  const Rect notice{300, 28, 360, 32};
  const Rect ring{95, 95, 11, 11};
  struct Case {
    const char* name;
    DecorationRects before, now;
    std::vector<Rect> drawn;
    bool changed;
    std::vector<Rect> expected;
  };
  const std::vector<Case> cases = {
      {"nothing over the picture", {}, {}, {{0, 0, 960, 720}}, false, {}},
      {"the picture changed elsewhere",
       RectsOf({line, notice}),
       RectsOf({line, notice}),
       {{0, 100, 960, 50}, {0, 714, 960, 6}},
       false,
       {}},
      {"a band touching a label's edge only",
       RectsOf({line}),
       RectsOf({line}),
       {{0, 714, 960, 4}},
       false,
       {}},
      {"the picture changed under one label: both again",
       RectsOf({line, notice}),
       RectsOf({line, notice}),
       {{0, 700, 960, 4}},
       false,
       {line, notice, line, notice}},
      {"what is over the picture changed",
       RectsOf({line}),
       RectsOf({line}),
       {},
       true,
       {line, line}},
      {"the ring moved: where it was and where it goes",
       RectsOf({line, ring}),
       RectsOf({line, {97, 95, 11, 11}}),
       {},
       false,
       {line, ring, line, {97, 95, 11, 11}}},
      {"a label went away",
       RectsOf({line, notice}),
       RectsOf({line}),
       {},
       false,
       {line, notice, line}},
      {"cut to the window",
       RectsOf({{-3, -3, 11, 11}}),
       RectsOf({{955, 715, 11, 11}}),
       {},
       false,
       {{0, 0, 8, 8}, {955, 715, 5, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(All(RepairUnder(c.before, c.now, c.drawn, c.changed, bounds)), c.expected) << c.name;
  }
}

TEST(DecorationRepair, LeavesOutEmptyRectanglesAndCoversWhatIsBeyondTheMost) {
  DecorationRects rects;
  rects.Add({5, 5, 0, 3});
  rects.Add({5, 5, 3, 0});
  EXPECT_EQ(rects.count, 0u);
  for (int i = 0; i < 6; ++i) rects.Add({i, 0, 1, 1});
  EXPECT_EQ(rects.count, DecorationRects::kMost);
  // The last place takes in what no longer fits: the pixels at columns 3, 4 and 5 become one
  // rectangle 3 wide.
  EXPECT_EQ(rects.rects.back(), (Rect{3, 0, 3, 1}));
}

}  // namespace
}  // namespace tw::hosts
