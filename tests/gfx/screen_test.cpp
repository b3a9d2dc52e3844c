// SPDX-License-Identifier: MIT
// Screens: clipped writes, offset-only reads, fill, copy, allocation order
// and Plot's two targets.
#include "gfx/screen.h"

#include "gtest/gtest.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

// Runs the screen functions on a 320 by 200 buffer that is zeroed before each test, after the base
// fixture's own set-up. The pixel, fill and copy tests work on that buffer alone. The allocation
// and Plot tests go through the shared screens and settings, whose pointers they set themselves
// before drawing, and then read the buffers directly at x + 320 * y.
class ScreenTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    screen_.fill(0);
  }
  Screen screen_{};
};

TEST_F(ScreenTest, PutPixelDropsEveryWriteOffThePicture) {
  // Some of these would land inside the buffer if only the offset were tested: (-1, 5) gives 1599,
  // the end of row 4. So x and y must each be checked.
  const int16_t outside[][2] = {{320, 0}, {-1, 5}, {0, 200}, {5, -1}, {-32768, 0}, {32767, 32767}};
  for (const auto& p : outside) PutPixel(p[0], p[1], 9, screen_);
  for (const uint8_t byte : screen_) ASSERT_EQ(byte, 0);
  PutPixel(319, 199, 9, screen_);
  EXPECT_EQ(screen_[63999], 9);
}

TEST_F(ScreenTest, GetPixelTestsOnlyTheOffsetAndReadsOneBeyondIt) {
  // Values run from 2 to 252, so no stored pixel can be mistaken for the 1 that a read off the
  // picture returns.
  for (int i = 0; i < kScreenBytes; ++i)
    screen_[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i % 251 + 2);
  struct Case {
    int16_t x, y;
    int expected_offset;  // -1: off the picture
  } cases[] = {
      {320, 10, 0 + 320 * 11},  // the next row's first pixel
      {-1, 10, 319 + 320 * 9},  // the previous row's last pixel
      {319, 199, 63999},       {0, 0, 0}, {-1, 0, -1}, {320, 199, -1}, {5, -1, -1}, {5, 200, -1},
      {32767, 32767, -1},  // an offset far beyond 16 bits is not wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    const uint8_t expected =
        c.expected_offset < 0 ? 1 : screen_[static_cast<std::size_t>(c.expected_offset)];
    EXPECT_EQ(GetPixel(c.x, c.y, screen_), expected);
  }
}

TEST_F(ScreenTest, FillAndCopyWorkOnTheWholeScreen) {
  Screen other{};
  FillScreen(screen_, 7);
  // One odd pixel, so that the copy has to carry more than a uniform fill.
  screen_[100] = 3;
  CopyScreen(screen_, other);
  EXPECT_EQ(other, screen_);
  EXPECT_EQ(screen_[100], 3);
  EXPECT_EQ(screen_[63999], 7);
}

TEST_F(ScreenTest, AllocationKeepsTheLastScreenAndShowSceneCopiesIt) {
  EnterGraphics();
  Screen* first = AllocScreen();
  Screen* second = AllocScreen();
  EXPECT_EQ(screens.last_screen, second);
  EXPECT_TRUE(screens.graphics_active);
  screens.scene_buffer = second;
  screens.image_buffer = first;
  FillScreen(*first, 4);
  FillScreen(*second, 5);
  ShowScene();
  // The last pixel of row 99. 5 is the scene buffer's fill, 4 would be the image buffer's.
  EXPECT_EQ((*screens.display)[31999], 5);
  FreeScreen();
  // FreeScreen takes no argument, so last_screen is set back to the first screen by hand before
  // the second call.
  screens.last_screen = first;
  FreeScreen();
  LeaveGraphics();
  EXPECT_FALSE(screens.graphics_active);
}

TEST_F(ScreenTest, PlotLeavesTheDisplayAloneInTheSmoothedView) {
  Screen scene{};
  Screen display{};
  screens.scene_buffer = &scene;
  screens.display = &display;
  Plot(3, 4, 28);
  EXPECT_EQ(scene[3 + 320 * 4], 28);
  EXPECT_EQ(display[3 + 320 * 4], 28);
  settings.smooth_view = true;
  Plot(5, 6, 30);
  EXPECT_EQ(scene[5 + 320 * 6], 30);
  EXPECT_EQ(display[5 + 320 * 6], 0);
  Plot(320, 0, 30);  // clipped in both
  // Offset 320 is the first pixel of row 1, where an unclipped x of 320 would have landed.
  EXPECT_EQ(scene[320], 0);
}

}  // namespace
}  // namespace tw
