// SPDX-License-Identifier: MIT
#include "gfx/line_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "gfx/screen.h"
#include "shell/program_state.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Differs from the 0 of a cleared screen and from the 3 that the overwriting test fills with.
constexpr uint8_t kInk = 9;

// Turns each offset back into a coordinate pair: with 320 pixels to a row, offset 1610 is (10, 5).
// A byte that is neither 0 nor ink fails the test, but the set is still returned.
PixelSet InkedPixels(const Screen& screen) {
  PixelSet inked;
  std::size_t strays = 0;
  for (std::size_t n = 0; n < screen.size(); ++n) {
    if (screen[n] == kInk)
      inked.insert({static_cast<int>(n) % kScreenWidth, static_cast<int>(n) / kScreenWidth});
    if (screen[n] != 0 && screen[n] != kInk) ++strays;
  }
  EXPECT_EQ(strays, 0u) << "bytes other than the ink were written";
  return inked;
}

class DrawLineTest : public testing::FreshProgramTest {
 protected:
  PixelSet Draw(int x1, int y1, int x2, int y2) {
    screen_.fill(0);
    DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
             static_cast<int16_t>(y2), kInk, screen_);
    return InkedPixels(screen_);
  }

  // Cheaper than Draw for many small lines: looks only at a square around
  // them, with a margin as wide as the square, and clears it afterwards.
  PixelSet DrawSmall(int x1, int y1, int x2, int y2, int left, int top, int side) {
    // Nothing is cleared beforehand, so the square must already be blank: from the fixture's
    // zeroed screen or from the previous call's clearing.
    DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
             static_cast<int16_t>(y2), kInk, screen_);
    PixelSet inked;
    // With top 20 and side 7 this scans rows 13 to 33. The index is unchecked, so the square needs
    // at least its own side between it and every screen edge.
    for (int y = top - side; y < top + 2 * side; ++y) {
      for (int x = left - side; x < left + 2 * side; ++x) {
        uint8_t& pixel = screen_[static_cast<std::size_t>(x + kScreenWidth * y)];
        if (pixel != 0) inked.insert({x, y});
        pixel = 0;
      }
    }
    return inked;
  }

  Screen screen_{};
};

// The expected set holds on-screen pixels only, and being a set it says nothing about the order of
// drawing.
struct LineCase {
  const char* what;
  int x1, y1, x2, y2;
  PixelSet expected;
};

// The line steps along its longer axis. Shallow lines round the other coordinate: from (0,0) to
// (3,1), y is 1/3 at x = 1 and 2/3 at x = 2, giving 0 and 1. Steep lines truncate it: from (0,0)
// to (1,3), x is 2/3 at y = 2 and stays 0.
const LineCase kLineCases[] = {
    {"coinciding endpoints draw nothing", 5, 7, 5, 7, {}},
    {"horizontal", 10, 5, 13, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
    {"vertical", 4, 2, 4, 5, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
    {"diagonal down", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"diagonal up", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    {"shallow rounded", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"shallow exact half rounds away from zero", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
    {"shallow exact half, negative slope", 0, 1, 2, 0, {{0, 1}, {1, 0}, {2, 0}}},
    {"shallow two halves", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"steep truncated", 0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
    {"steep truncated, wider", 0, 0, 2, 3, {{0, 0}, {0, 1}, {1, 2}, {2, 3}}},
    {"steep upward", 0, 3, 1, 0, {{0, 3}, {0, 2}, {0, 1}, {1, 0}}},
    {"crosses the left edge", -3, 5, 3, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
    {"crosses the bottom edge", 7, 197, 7, 203, {{7, 197}, {7, 198}, {7, 199}}},
    {"leaves past the corner", 317, 197, 322, 202, {{317, 197}, {318, 198}, {319, 199}}},
    {"crosses the right edge without wrapping", 318, 0, 321, 0, {{318, 0}, {319, 0}}},
};

TEST_F(DrawLineTest, DrawsExactlyTheRulesPixelsInEitherEndpointOrder) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Draw(c.x1, c.y1, c.x2, c.y2), c.expected);
    // Swapping the ends must not shift a rounding: (0,1) to (2,0) has its middle pixel at (1,0),
    // where rounding the half away from the other end would give (1,1).
    EXPECT_EQ(Draw(c.x2, c.y2, c.x1, c.y1), c.expected);
  }
}

// Over every pair of endpoints in a small square: one pixel per step along the
// longer axis, both endpoints drawn, and the same set whichever comes first.
TEST_F(DrawLineTest, EveryLineHasOnePixelPerStepAndBothEndpoints) {
  constexpr int kBase = 20;
  constexpr int kSide = 7;
  // a and b number the 49 cells row by row, so a = 9 is the point (22, 21).
  for (int a = 0; a < kSide * kSide; ++a) {
    for (int b = 0; b < kSide * kSide; ++b) {
      const int x1 = kBase + a % kSide, y1 = kBase + a / kSide;
      const int x2 = kBase + b % kSide, y2 = kBase + b / kSide;
      // Coinciding endpoints draw nothing, so the count of steps + 1 would not hold for them.
      if (a == b) continue;
      SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
      const PixelSet pixels = DrawSmall(x1, y1, x2, y2, kBase, kBase, kSide);
      // From (20,20) to (23,21) this is max(3, 1) = 3 steps, hence 4 pixels.
      const std::size_t steps =
          static_cast<std::size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
      EXPECT_EQ(pixels.size(), steps + 1);
      EXPECT_TRUE(pixels.count({x1, y1}) == 1 && pixels.count({x2, y2}) == 1);
      EXPECT_EQ(DrawSmall(x2, y2, x1, y1, kBase, kBase, kSide), pixels);
    }
  }
}

TEST_F(DrawLineTest, DrawsOverWhatIsThereAndNowhereElse) {
  screen_.fill(3);
  DrawLine(0, 0, 319, 0, kInk, screen_);
  for (int x = 0; x < kScreenWidth; ++x)
    EXPECT_EQ(GetPixel(static_cast<int16_t>(x), 0, screen_), kInk);
  // The loop has found a full row of ink; the same total over the whole screen leaves no ink for
  // other rows.
  EXPECT_EQ(std::count(screen_.begin(), screen_.end(), kInk), kScreenWidth);
}

}  // namespace
}  // namespace tw
