// SPDX-License-Identifier: MIT
// What of the picture must be drawn again: the spans of changed pixels per
// row, and of pixels whose palette entry changed.
#include "hosts/common/changed_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace tw::hosts {
namespace {

using Spans = std::map<int, std::pair<int, int>>;  // row: first, last column

// A frame of palette indices with its palette, all zero at first. The tests hand one picture to
// TakeChangedRows with everything asked for, which makes it the shown one, then change a copy and
// take again. What comes back is compared with spans written out by hand or with runs found pixel
// by pixel. The ShownPicture carries the state from one call to the next, so the order of the
// calls matters.
struct Picture {
  std::vector<uint8_t> frame = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  std::vector<uint8_t> palette = std::vector<uint8_t>(768, 0);
  void Set(int x, int y, uint8_t index) {
    frame[static_cast<std::size_t>(x + kScreenWidth * y)] = index;
  }
  // Flipping bits always gives a different value, 0 becoming 63, but a second call for the same
  // entry puts the old colour back.
  void Recolour(int index) { palette[static_cast<std::size_t>(3 * index + 1)] ^= 0x3F; }
};

// Rows without a change get no entry, so comparing two maps also checks which rows were reported.
Spans SpansOf(const ChangedRows& rows) {
  Spans spans;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (rows.Changed(y)) {
      spans[y] = {rows.first[static_cast<std::size_t>(y)], rows.last[static_cast<std::size_t>(y)]};
    }
  }
  return spans;
}

Spans EveryRow() {
  Spans spans;
  for (int y = 0; y < kScreenHeight; ++y) spans[y] = {0, kScreenWidth - 1};
  return spans;
}

struct Case {
  const char* name;
  std::function<void(Picture&)> change;
  // Passed on as the flag that asks for every row, whether or not anything differs.
  bool everything;
  Spans expected;
};

TEST(ChangedRows, SpansOfWhatLooksDifferent) {
  const std::vector<Case> cases = {
      {"nothing", [](Picture&) {}, false, {}},
      {"one pixel", [](Picture& p) { p.Set(17, 40, 9); }, false, {{40, {17, 17}}}},
      {"the ends of a row and a pixel in the middle of another",
       [](Picture& p) {
         // A span has no holes: two changed pixels at columns 0 and 319 give the whole row.
         p.Set(0, 0, 1);
         p.Set(319, 0, 2);
         p.Set(161, 199, 3);
       },
       false,
       {{0, {0, 319}}, {199, {161, 161}}}},
      {"a palette entry: where the picture holds it",
       [](Picture& p) {
         p.Set(10, 5, 255);
         p.Set(300, 5, 255);
         p.Set(7, 150, 255);
         p.Recolour(255);
       },
       false,
       {{5, {10, 300}}, {150, {7, 7}}}},
      {"a palette entry the picture does not hold", [](Picture& p) { p.Recolour(200); }, false, {}},
      {"a new palette",
       [](Picture& p) {
         // Nine changed entries count as a new palette and give whole rows. Pixel (0, 0) holds
         // entry 70, which is not among the nine, yet row 0 is still expected from column 0.
         for (int i = 0; i < 9; ++i) p.Recolour(i);
       },
       false, EveryRow()},
      {"everything asked for", [](Picture&) {}, true, EveryRow()},
  };
  for (const Case& c : cases) {
    Picture before;
    // Puts entry 70 on a slanted line, at most one pixel in a row: x 198 is in row 198, x 201 in
    // row 1. The rest holds entry 0.
    for (int x = 0; x < kScreenWidth; x += 3) before.Set(x, x % kScreenHeight, 70);
    ShownPicture shown;
    // Makes this picture the shown one, so that the next call reports only what the case changes.
    TakeChangedRows(before.frame.data(), before.palette.data(), true, shown);
    Picture now = before;
    c.change(now);
    EXPECT_EQ(SpansOf(TakeChangedRows(now.frame.data(), now.palette.data(), c.everything, shown)),
              c.expected)
        << c.name;
    // What was taken is what is shown now.
    EXPECT_FALSE(TakeChangedRows(now.frame.data(), now.palette.data(), false, shown).any) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(shown.frame.begin(), shown.frame.end()), now.frame) << c.name;
  }
}

using Runs = std::vector<std::tuple<int, int, int>>;  // row, first, last column

// Only the first count places are valid; what lies after them must not be read.
Runs RunsOf(const ChangedRuns& runs) {
  Runs made;
  for (std::size_t i = 0; i < runs.count; ++i) {
    made.emplace_back(runs.runs[i].row, runs.runs[i].first, runs.runs[i].last);
  }
  return made;
}

// Pixel by pixel: what looks different, runs fewer than kJoinedGap apart
// made one.
Runs RunsByPixel(const Picture& before, const Picture& now) {
  Runs runs;
  for (int y = 0; y < kScreenHeight; ++y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto at = static_cast<std::size_t>(x + kScreenWidth * y);
      const uint8_t index = now.frame[at];
      // Looks up the colour of the index the pixel holds now, in both palettes. A pixel with a new
      // index counts as changed even if the two entries have the same colour.
      const bool recoloured =
          !std::equal(now.palette.begin() + 3 * index, now.palette.begin() + 3 * index + 3,
                      before.palette.begin() + 3 * index);
      if (index == before.frame[at] && !recoloured) continue;
      // With the last change at column 10, one at 10 + kJoinedGap still joins the run, and one a
      // column further closes it and opens its own.
      if (first >= 0 && x - last > ChangedRuns::kJoinedGap) {
        runs.emplace_back(y, first, last);
        first = -1;
      }
      if (first < 0) first = x;
      last = x;
    }
    // Closes the run still open at the end of the row, so no run goes on into the next one.
    if (first >= 0) runs.emplace_back(y, first, last);
  }
  return runs;
}

TEST(ChangedRows, RunsOfWhatLooksDifferent) {
  constexpr int kGap = ChangedRuns::kJoinedGap;
  // No expected runs are listed: RunsByPixel works them out from the two pictures.
  const std::vector<std::pair<const char*, std::function<void(Picture&)>>> changes = {
      {"nothing", [](Picture&) {}},
      {"one pixel at each end of a row",
       [](Picture& p) {
         p.Set(0, 3, 1);
         p.Set(319, 3, 1);
       }},
      {"runs as far apart as are joined, and one further",
       [](Picture& p) {
         p.Set(10, 8, 1);
         p.Set(10 + kGap, 8, 1);
         // The first two pixels make one run, from 10 to 10 + kGap. This one is kGap + 1 from the
         // second and stays alone.
         p.Set(10 + 2 * kGap + 1, 8, 1);
       }},
      {"a run over eight-pixel words",
       [](Picture& p) {
         // Columns 5 to 26 begin and end inside a word, with the whole words 8 to 15 and 16 to 23
         // between them.
         for (int x = 5; x < 27; ++x) p.Set(x, 199, 4);
       }},
      {"a recoloured entry where the picture holds it, beside a changed pixel",
       [](Picture& p) {
         p.Set(100, 50, 200);
         p.Set(317, 50, 200);
         p.Set(101, 50, 9);
         p.Recolour(70);
       }},
      {"as many runs as rows can hold",
       [](Picture& p) {
         for (int y = 0; y < kScreenHeight; ++y) {
           for (int x = y % 2; x < kScreenWidth; x += kGap + 2) p.Set(x, y, 5);
         }
       }},
      {"every other pixel of a row",
       [](Picture& p) {
         for (int x = 0; x < kScreenWidth; x += 2) p.Set(x, 120, 5);
       }},
  };
  for (const auto& [name, change] : changes) {
    Picture before;
    for (int x = 0; x < kScreenWidth; x += 3) before.Set(x, x % kScreenHeight, 70);
    ShownPicture shown;
    TakeChangedRows(before.frame.data(), before.palette.data(), true, shown);
    Picture now = before;
    change(now);
    ChangedRuns runs;
    TakeChangedRows(now.frame.data(), now.palette.data(), false, shown, &runs);
    EXPECT_EQ(RunsOf(runs), RunsByPixel(before, now)) << name;
  }
}

TEST(ChangedRows, RunsAgreeWithThePixelsOnRandomPictures) {
  // The fixed seed gives the same pictures in every run, so a failing round can be repeated.
  std::mt19937 random(20261225);
  for (int round = 0; round < 40; ++round) {
    Picture before;
    // With so few indices, many of the writes below leave a pixel as it was, and those must not be
    // reported.
    for (auto& index : before.frame) index = static_cast<uint8_t>(random() % 6);
    ShownPicture shown;
    TakeChangedRows(before.frame.data(), before.palette.data(), true, shown);
    Picture now = before;
    const int changes = static_cast<int>(random() % 4000);
    for (int i = 0; i < changes; ++i) {
      now.Set(static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight),
              static_cast<uint8_t>(random() % 8));
    }
    // Done after the writes, so rounds 0, 3, 6 and so on mix changed pixels with one recoloured
    // entry.
    if (round % 3 == 0) now.Recolour(static_cast<int>(random() % 8));
    ChangedRuns runs;
    const ChangedRows rows =
        TakeChangedRows(now.frame.data(), now.palette.data(), false, shown, &runs);
    const Runs expected = RunsByPixel(before, now);
    ASSERT_EQ(RunsOf(runs), expected) << "round " << round;
    // Every run lies in its row's span.
    for (const auto& [row, first, last] : expected) {
      EXPECT_LE(rows.first[static_cast<std::size_t>(row)], first);
      EXPECT_GE(rows.last[static_cast<std::size_t>(row)], last);
    }
  }
}

TEST(ChangedRows, RunsAreWholeRowsWhenEverythingChanged) {
  Picture picture;
  ShownPicture shown;
  ChangedRuns runs;
  // The count must be set anew and not added to, or 205 runs would come back in place of 200.
  runs.count = 5;  // left over from before
  TakeChangedRows(picture.frame.data(), picture.palette.data(), true, shown, &runs);
  Runs every_row;
  for (int y = 0; y < kScreenHeight; ++y) every_row.emplace_back(y, 0, kScreenWidth - 1);
  EXPECT_EQ(RunsOf(runs), every_row);
  // Now without asking for everything: the frame is the same, and the palette alone has to bring
  // back whole rows.
  for (int i = 0; i < 9; ++i) picture.Recolour(i);  // a new palette
  TakeChangedRows(picture.frame.data(), picture.palette.data(), false, shown, &runs);
  EXPECT_EQ(RunsOf(runs), every_row);
}

}  // namespace
}  // namespace tw::hosts
