// SPDX-License-Identifier: MIT
// Median cut: few colours stay as they are; many are split at the weighted
// median of the widest component, and each group shows its weighted mean.
#include "hosts/pictures/median_cut.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::hosts {
namespace {

TEST(MedianCut, NoMoreColoursThanGroupsKeepsEachColour) {
  const std::vector<WeightedColour> colours = {{{1, 2, 3}, 5}, {{60, 0, 0}, 1}, {{0, 0, 9}, 2}};
  const ColourGroups groups = MedianCut(colours, 3);
  EXPECT_EQ(groups.group_of, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(groups.colours, (std::vector<Colour6>{{1, 2, 3}, {60, 0, 0}, {0, 0, 9}}));
}

// An unweighted median would split 0, 10 | 20, 30; the pixels put the cut
// before the heavy colour.
TEST(MedianCut, SplitsAtThePixelWeightedMedian) {
  const std::vector<WeightedColour> colours = {
      {{30, 0, 0}, 100}, {{0, 0, 0}, 1}, {{20, 0, 0}, 1}, {{10, 0, 0}, 1}};
  const ColourGroups groups = MedianCut(colours, 2);
  ASSERT_EQ(groups.colours.size(), 2u);
  const uint32_t heavy = groups.group_of[0];
  EXPECT_EQ(groups.colours[heavy], (Colour6{30, 0, 0}));
  EXPECT_EQ(groups.group_of[1], groups.group_of[2]);
  EXPECT_EQ(groups.group_of[2], groups.group_of[3]);
  EXPECT_NE(groups.group_of[1], heavy);
  EXPECT_EQ(groups.colours[groups.group_of[1]], (Colour6{10, 0, 0}));
}

// Three colours share green 0 and the weighted median falls among them: the
// cut keeps their given order (a sort that is not stable would mix them), so
// the same picture always makes the same scene.
TEST(MedianCut, ColoursEqualAlongTheCutKeepTheirOrder) {
  const std::vector<WeightedColour> colours = {
      {{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{3, 40, 0}, 1}, {{2, 0, 0}, 1}};
  const ColourGroups groups = MedianCut(colours, 2);
  ASSERT_EQ(groups.colours.size(), 2u);
  EXPECT_EQ(groups.group_of[0], groups.group_of[1]);
  EXPECT_EQ(groups.group_of[3], groups.group_of[2]);
  EXPECT_NE(groups.group_of[0], groups.group_of[3]);
  EXPECT_EQ(groups.colours[groups.group_of[3]], (Colour6{3, 20, 0}));  // (2 + 3) / 2 rounded up
}

TEST(MedianCut, CutsAlongTheWidestComponentAndWeighsTheMean) {
  // Green spans 0..60, red only 0..5: the cut separates low from high green.
  const std::vector<WeightedColour> colours = {
      {{0, 0, 7}, 2}, {{5, 2, 7}, 1}, {{0, 58, 7}, 1}, {{5, 60, 7}, 1}};
  const ColourGroups groups = MedianCut(colours, 2);
  EXPECT_EQ(groups.group_of[0], groups.group_of[1]);
  EXPECT_EQ(groups.group_of[2], groups.group_of[3]);
  EXPECT_NE(groups.group_of[0], groups.group_of[2]);
  // Red (0 * 2 + 5) / 3 = 1.67 and green (0 * 2 + 2) / 3 = 0.67, rounded to nearest.
  EXPECT_EQ(groups.colours[groups.group_of[0]], (Colour6{2, 1, 7}));
  EXPECT_EQ(groups.colours[groups.group_of[2]], (Colour6{3, 59, 7}));
}

TEST(MedianCut, ManyColoursFillExactlyTheGroupsAndStayClose) {
  std::vector<WeightedColour> colours;
  for (uint8_t r = 0; r < 64; r += 3) {
    for (uint8_t g = 0; g < 64; g += 3) {
      for (uint8_t b = 0; b < 64; b += 9)
        colours.push_back({{r, g, b}, 1u + static_cast<uint32_t>(r + g + b) % 7u});
    }
  }
  const ColourGroups groups = MedianCut(colours, 255);
  ASSERT_EQ(groups.colours.size(), 255u);
  std::set<uint32_t> used(groups.group_of.begin(), groups.group_of.end());
  EXPECT_EQ(used.size(), 255u);  // no group is left empty
  int worst = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Colour6& a = colours[i].colour;
    const Colour6& b = groups.colours[groups.group_of[i]];
    worst = std::max(
        {worst, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
  }
  // 3087 colours in 255 boxes: about 12 each, a few steps of 3 or 9 wide,
  // so no colour is shown more than about one box side away.
  EXPECT_LE(worst, 12);
}

}  // namespace
}  // namespace tw::hosts
