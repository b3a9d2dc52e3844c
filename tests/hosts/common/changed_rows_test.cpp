// SPDX-License-Identifier: MIT
// What of the picture must be drawn again: the spans of changed pixels per
// row, and of pixels whose palette entry changed.
#include "hosts/common/changed_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tw::hosts {
namespace {

using Spans = std::map<int, std::pair<int, int>>;  // row: first, last column

struct Picture {
  std::vector<uint8_t> frame = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  std::vector<uint8_t> palette = std::vector<uint8_t>(768, 0);
  void Set(int x, int y, uint8_t index) {
    frame[static_cast<std::size_t>(x + kScreenWidth * y)] = index;
  }
  void Recolour(int index) { palette[static_cast<std::size_t>(3 * index + 1)] ^= 0x3F; }
};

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
  bool everything;
  Spans expected;
};

TEST(ChangedRows, SpansOfWhatLooksDifferent) {
  const std::vector<Case> cases = {
      {"nothing", [](Picture&) {}, false, {}},
      {"one pixel", [](Picture& p) { p.Set(17, 40, 9); }, false, {{40, {17, 17}}}},
      {"the ends of a row and a pixel in the middle of another",
       [](Picture& p) {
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
         for (int i = 0; i < 9; ++i) p.Recolour(i);
       },
       false, EveryRow()},
      {"everything asked for", [](Picture&) {}, true, EveryRow()},
  };
  for (const Case& c : cases) {
    Picture before;
    for (int x = 0; x < kScreenWidth; x += 3) before.Set(x, x % kScreenHeight, 70);
    ShownPicture shown;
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

}  // namespace
}  // namespace tw::hosts
