// SPDX-License-Identifier: MIT
// The cursor's strokes and the line tool's lines, pixel by pixel: these rely
// on the line rule as well as on the cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/cursor.h"
#include "input_fixture.h"
#include "runtime/run_settings.h"

namespace tw {
namespace {

uint8_t At(const Screen& screen, int x, int y) {
  return screen[static_cast<std::size_t>(x + 320 * y)];
}

class CursorLineTest : public testing::RunningInputTest {
 protected:
  static void Pass() { UpdateCursor(); }
  void ExpectBoth(int x, int y, uint8_t colour) const {
    EXPECT_EQ(At(scene_, x, y), colour) << "scene at " << x << "," << y;
    EXPECT_EQ(At(display_, x, y), colour) << "display at " << x << "," << y;
  }
};

TEST_F(CursorLineTest, ButtonHeldAtTheStartDrawsFromTheCorner) {
  cursor.under_cursor = 44;
  Mouse({0x60, 0x00, 0x00});
  Pass();
  ExpectBoth(0, 0, kFreehandColour);  // the stroke, not the saved colour
  ExpectBoth(3, 2, kFreehandColour);  // (0, 0) to (150, 100) steps 2 rows in 3 columns
  ExpectBoth(150, 100, kFreehandColour);
}

TEST_F(CursorLineTest, FastMouseDrawsOneConnectedLinePerPass) {
  Pass();
  Mouse({0x60, 0x06, 0x00});
  Pass();
  for (int x = 150; x <= 156; ++x) ExpectBoth(x, 100, kFreehandColour);
  Mouse({0x60, 0x00, 0x04});
  Pass();
  for (int y = 100; y <= 104; ++y) ExpectBoth(156, y, kFreehandColour);
  Mouse({0x60, 0x03, 0x03});
  Pass();
  for (int i = 0; i <= 3; ++i) ExpectBoth(156 + i, 104 + i, kFreehandColour);
  ExpectBoth(157, 104, 0);
}

TEST_F(CursorLineTest, ErasingWinsAlongTheStroke) {
  for (int x = 150; x <= 160; ++x) {
    scene_[static_cast<std::size_t>(x + 320 * 100)] = 77;
    display_[static_cast<std::size_t>(x + 320 * 100)] = 77;
  }
  Pass();
  Mouse({0x70, 0x05, 0x00});
  Pass();
  for (int x = 150; x <= 155; ++x) ExpectBoth(x, 100, kEraseColour);
  ExpectBoth(156, 100, 77);
}

TEST_F(CursorLineTest, StrokeReachesTheDisplayInSmoothedView) {
  settings.smooth_view = true;
  Pass();
  Mouse({0x60, 0x05, 0x00});
  Pass();
  for (int x = 150; x <= 155; ++x) ExpectBoth(x, 100, kFreehandColour);
}

TEST_F(CursorLineTest, LineToolLosesItsLastPixelToTheMarker) {
  cursor.cursor_x = 30;
  cursor.cursor_y = 50;
  Pass();
  cursor.line_start_x = 20;
  cursor.line_start_y = 50;
  LineToMarker();
  for (int x = 20; x <= 30; ++x) ExpectBoth(x, 50, kLineToolColour);
  EXPECT_EQ(cursor.line_start_x, 30);
  EXPECT_EQ(cursor.line_start_y, 50);

  Pass();
  ExpectBoth(30, 50, kMarkerColour);
  cursor.cursor_y = 60;
  Pass();
  for (int x = 20; x <= 29; ++x) ExpectBoth(x, 50, kLineToolColour);
  ExpectBoth(30, 50, 0);  // the colour saved before the line was drawn

  LineToMarker();  // the chain goes on from the last end
  for (int y = 50; y <= 60; ++y) ExpectBoth(30, y, kLineToolColour);
}

TEST_F(CursorLineTest, LineToMarkerBeforeAnyStartBeginsAtTheCorner) {
  cursor.cursor_x = 3;
  cursor.cursor_y = 3;
  Pass();
  LineToMarker();
  for (int i = 0; i <= 3; ++i) ExpectBoth(i, i, kLineToolColour);
  ExpectBoth(1, 0, 0);
}

}  // namespace
}  // namespace tw
