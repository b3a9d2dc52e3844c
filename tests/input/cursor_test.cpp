// SPDX-License-Identifier: MIT
#include "input/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "runtime/run_settings.h"
#include "support/case_names.h"

namespace tw {
namespace {

using ::tw::testing::PrintTo;  // cases show by their names

// Drives the cursor one pass at a time and checks the scene and the display pixel by pixel. A pass
// gives the old marker position its saved colour back, saves the colour at the new position and
// paints the marker there; a draw or erase request paints that pixel instead. Tests place the
// cursor directly or through mouse bytes, then call Pass, which also brings the marker position
// kept in prev_cursor_x and prev_cursor_y up to date. The line tool starts and ends at that
// position, so its tests need a pass before SetLineStart or LineToMarker.
uint8_t At(const Screen& screen, int x, int y) {
  return screen[static_cast<std::size_t>(x + 320 * y)];
}
void Set(Screen& screen, int x, int y, uint8_t colour) {
  screen[static_cast<std::size_t>(x + 320 * y)] = colour;
}

// Differs from the marker's colour and from the blank picture, so a restored pixel can be told
// from one that was cleared or left marked.
constexpr uint8_t kSceneUnderMarker = 5;

class CursorTest : public testing::RunningInputTest {
 protected:
  // The base set-up puts the cursor at (150, 100), so the planted pixel lies where the first pass
  // will draw the marker. Both screens get it because ExpectBoth compares both.
  void SetUp() override {
    RunningInputTest::SetUp();
    Set(scene_, 150, 100, kSceneUnderMarker);
    Set(display_, 150, 100, kSceneUnderMarker);
  }
  static void Pass() { UpdateCursor(); }
  void ExpectBoth(int x, int y, uint8_t colour) const {
    EXPECT_EQ(At(scene_, x, y), colour) << "scene at " << x << "," << y;
    EXPECT_EQ(At(display_, x, y), colour) << "display at " << x << "," << y;
  }
};

TEST_F(CursorTest, FirstPassRestoresTheCornerAndDrawsTheMarker) {
  // The previous position is still (0, 0) before the first pass, so the saved 30 must replace the
  // 99 planted there.
  cursor.under_cursor = 30;  // the scene's colour at (0, 0) after set-up
  Set(scene_, 0, 0, 99);
  Set(display_, 0, 0, 99);
  Pass();
  ExpectBoth(0, 0, 30);
  ExpectBoth(150, 100, kMarkerColour);
  EXPECT_EQ(cursor.under_cursor, kSceneUnderMarker);
  EXPECT_EQ(cursor.prev_cursor_x, 150);
  EXPECT_EQ(cursor.prev_cursor_y, 100);
}

TEST_F(CursorTest, MarkerFollowsTheCursorAndGivesBackTheSavedColour) {
  Pass();
  // Repeated passes on a still cursor catch a wrong order: saving before restoring would store the
  // marker's own colour, and the scene's 5 would be lost for good.
  Pass();
  Pass();
  EXPECT_EQ(cursor.under_cursor, kSceneUnderMarker);  // read after the restore
  ExpectBoth(150, 100, kMarkerColour);

  cursor.cursor_x = 151;
  Pass();
  ExpectBoth(150, 100, kSceneUnderMarker);
  ExpectBoth(151, 100, kMarkerColour);
}

TEST_F(CursorTest, InSmoothedViewTheMarkerStaysOffTheDisplay) {
  settings.smooth_view = true;
  Pass();
  EXPECT_EQ(At(scene_, 150, 100), kMarkerColour);
  EXPECT_EQ(At(display_, 150, 100), kSceneUnderMarker);
}

TEST_F(CursorTest, MouseMoveBetweenPassesMovesTheMarker) {
  Pass();
  // A complete packet with no button bits and an x movement of 5, so the marker goes from 150 to
  // 155.
  Mouse({0x40, 0x05, 0x00});  // the mouse moves between two passes
  Pass();
  EXPECT_EQ(cursor.prev_cursor_x, 155);
  ExpectBoth(155, 100, kMarkerColour);
  ExpectBoth(150, 100, kSceneUnderMarker);
}

struct RestingRequestCase {
  std::string name;
  bool draw;
  bool erase;
  // The number of passes matters because the colour beneath the marker is saved anew in each one.
  // The first pass with a request saves the marker's colour, which the pixel still shows; a second
  // saves the stroke's colour.
  int passes;
  uint8_t while_on;   // the marker's pixel while the request is on
  uint8_t left_over;  // what stays there once the marker has moved on
};

const std::vector<RestingRequestCase> kRestingRequestCases = {
    {"DrawOnePass", true, false, 1, kFreehandColour, kMarkerColour},
    {"DrawTwoPasses", true, false, 2, kFreehandColour, kFreehandColour},
    {"EraseOnePass", false, true, 1, kEraseColour, kMarkerColour},
    {"EraseTwoPasses", false, true, 2, kEraseColour, kEraseColour},
    {"BothErasingWins", true, true, 2, kEraseColour, kEraseColour},
};

class RestingRequestTest : public CursorTest,
                           public ::testing::WithParamInterface<RestingRequestCase> {};

TEST_P(RestingRequestTest, RequestOnAStillCursorColoursTheMarkerPixel) {
  const RestingRequestCase& c = GetParam();
  Pass();
  cursor.draw_pressed = c.draw;
  cursor.erase_pressed = c.erase;
  for (int i = 0; i < c.passes; ++i) Pass();
  ExpectBoth(150, 100, c.while_on);

  cursor.draw_pressed = false;
  cursor.erase_pressed = false;
  Pass();
  ExpectBoth(150, 100, kMarkerColour);
  // 0Ah moves the cursor 10 columns, from 150 to 160. The next pass then puts the saved colour
  // back at 150, which makes left_over visible.
  Mouse({0x40, 0x0A, 0x00});  // jump away without a button
  Pass();
  ExpectBoth(150, 100, c.left_over);
  ExpectBoth(160, 100, kMarkerColour);
}

INSTANTIATE_TEST_SUITE_P(Requests, RestingRequestTest, ::testing::ValuesIn(kRestingRequestCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(CursorTest, LineToMarkerOnTheLineStartDrawsNothing) {
  cursor.cursor_x = 40;
  cursor.cursor_y = 60;
  Pass();
  cursor.line_start_x = 40;
  cursor.line_start_y = 60;
  // Full copies, so that a stray pixel anywhere shows, including one that overwrites the marker
  // itself.
  const Screen scene_before = scene_;
  const Screen display_before = display_;
  LineToMarker();
  EXPECT_EQ(scene_, scene_before);
  EXPECT_EQ(display_, display_before);
  EXPECT_EQ(cursor.line_start_x, 40);
  EXPECT_EQ(cursor.line_start_y, 60);
}

TEST_F(CursorTest, SetLineStartTakesTheMarkerNotTheCursor) {
  cursor.cursor_x = 40;
  cursor.cursor_y = 60;
  Pass();
  // The cursor is now one column ahead of the marker, which stays at 40 until the next pass. A
  // start taken from cursor_x would be 41.
  cursor.cursor_x = 41;  // an arrow row of the same command step
  SetLineStart();
  EXPECT_EQ(cursor.line_start_x, 40);
  EXPECT_EQ(cursor.line_start_y, 60);
}

TEST_F(CursorTest, ClampPullsTheCursorOntoThePicture) {
  struct Case {
    int32_t x, y, clamped_x, clamped_y;
  };
  // The picture is 320 by 200, so the last valid position is (319, 199). The two axes are clamped
  // apart: INT32_MIN gives 0 while INT32_MAX beside it gives 199. The final row is already inside
  // and must not change.
  for (const Case& c : std::vector<Case>{{320, 200, 319, 199},
                                         {-1, -1, 0, 0},
                                         {INT32_MIN, INT32_MAX, 0, 199},
                                         {319, 0, 319, 0}}) {
    cursor.cursor_x = c.x;
    cursor.cursor_y = c.y;
    ClampCursor();
    EXPECT_EQ(cursor.cursor_x, c.clamped_x);
    EXPECT_EQ(cursor.cursor_y, c.clamped_y);
  }
}

}  // namespace
}  // namespace tw
