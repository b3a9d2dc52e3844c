// SPDX-License-Identifier: MIT
// Whole runs through the headless runner: keyboard and mouse bytes arrive at
// frame boundaries, and the dumps show what the loop made of them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/replay_runner.h"

namespace tw {
namespace {

using ::tw::testing::Dump;
using ::tw::testing::ReplayDir;

class InputReplayTest : public ::testing::Test {
 protected:
  // Runs the script (one particle, so that nothing falls near the cursor)
  // and expects a normal end.
  void Run(std::string_view timeline) {
    const auto result = dir_.Run("type 1\n" + std::string(timeline));
    ASSERT_EQ(result.status, 0) << result.err;
  }
  Dump Load(std::string_view name) const {
    Dump dump(dir_.ReadFile(name));
    EXPECT_TRUE(dump.valid()) << name;
    return dump;
  }

  ReplayDir dir_;
};

TEST_F(InputReplayTest, HeldArrowMovesTheMarkerOnePixelPerFrame) {
  Run("at 1 key 4D\n"
      "at 4 dump d4.bin\n"
      "at 4 key CD\n"
      "at 6 dump d6.bin\n");
  const Dump held = Load("d4.bin");
  EXPECT_EQ(held.value("cursor_x"), 153);  // frames 1 to 3 each moved it
  EXPECT_EQ(held.value("prev_cursor_x"), 152);
  EXPECT_EQ(held.key_down(0x4D), 1);
  EXPECT_EQ(held.value("last_scan"), 0x4D);
  EXPECT_EQ(held.scene(152, 100), 70);
  EXPECT_EQ(held.display(152, 100), 70);
  EXPECT_EQ(held.scene(150, 100), 0);
  EXPECT_EQ(held.scene(151, 100), 0);

  const Dump released = Load("d6.bin");
  EXPECT_EQ(released.value("cursor_x"), 153);
  EXPECT_EQ(released.value("prev_cursor_x"), 153);
  EXPECT_EQ(released.key_down(0x4D), 0);
  EXPECT_EQ(released.value("last_scan"), 0xCD);
  EXPECT_EQ(released.scene(153, 100), 70);
  EXPECT_EQ(released.scene(152, 100), 0);
}

TEST_F(InputReplayTest, KeyTableAfterPrefixAndEightyBytes) {
  Run("at 1 key 1E 2A 60 E0 48 80\n"
      "at 2 dump d2.bin\n");
  const Dump d = Load("d2.bin");
  EXPECT_EQ(d.value("last_scan"), 0x80);
  EXPECT_EQ(d.key_down(0x1E), 1);  // the step was idle on 80h, so a is not released
  EXPECT_EQ(d.key_down(0x2A), 1);
  EXPECT_EQ(d.key_down(0x48), 1);
  EXPECT_EQ(d.key_down(0x60), 0);  // E0h reads as the break code of 60h
  for (int code = 128; code < 256; ++code) ASSERT_EQ(d.key_down(code), 0) << code;
}

TEST_F(InputReplayTest, KeyPressedAndReleasedBeforeTheStepDoesNothing) {
  Run("at 1 key 19 99\n"
      "at 2 dump tapped.bin\n"
      "at 2 key 19\n"
      "at 3 key 99\n"
      "at 4 dump held.bin\n");
  EXPECT_EQ(Load("tapped.bin").value("running"), 1);
  EXPECT_EQ(Load("held.bin").value("running"), 0);
}

TEST_F(InputReplayTest, MouseMovesTheCursorAndStopsAtTheEdge) {
  Run("at 2 mouse 41 3F 00 41 3F 00\n"
      "at 3 dump d3.bin\n"
      "at 3 mouse 4C 00 3F\n"
      "at 4 dump d4.bin\n");
  const Dump edge = Load("d3.bin");
  EXPECT_EQ(edge.value("cursor_x"), 319);  // 150 + 127 + 127, held at the edge
  EXPECT_EQ(edge.value("cursor_y"), 100);
  EXPECT_EQ(edge.value("prev_cursor_x"), 319);
  EXPECT_EQ(edge.value("mouse_byte_index"), 0);
  EXPECT_EQ(edge.value("draw_pressed"), 0);
  EXPECT_EQ(edge.scene(319, 100), 70);
  EXPECT_EQ(edge.scene(150, 100), 0);

  const Dump up = Load("d4.bin");
  EXPECT_EQ(up.value("cursor_x"), 319);
  EXPECT_EQ(up.value("cursor_y"), 99);
}

TEST_F(InputReplayTest, MouseButtonRequestsAreEndedByAKeyPress) {
  Run("at 2 mouse 70 00 00\n"
      "at 3 dump pressed.bin\n"
      "at 3 key 10\n"
      "at 4 dump key.bin\n");
  const Dump pressed = Load("pressed.bin");
  EXPECT_EQ(pressed.value("draw_pressed"), 1);
  EXPECT_EQ(pressed.value("erase_pressed"), 1);
  EXPECT_EQ(pressed.scene(150, 100), 0);  // erasing wins at the marker
  const Dump key = Load("key.bin");
  EXPECT_EQ(key.value("draw_pressed"), 0);
  EXPECT_EQ(key.value("erase_pressed"), 0);
}

// Relies on the line rule for the pixels of the line.
TEST_F(InputReplayTest, LineToolByKeys) {
  Run("at 1 key 2A 26\n"
      "at 2 key A6 AA\n"
      "at 3 dump start.bin\n"
      "at 3 key 4D\n"
      "at 8 key CD\n"
      "at 9 key 26\n"
      "at 10 dump line.bin\n"
      "at 10 key A6\n"
      "at 11 dump after.bin\n");
  const Dump start = Load("start.bin");
  EXPECT_EQ(start.value("line_start_x"), 150);
  EXPECT_EQ(start.value("line_start_y"), 100);

  const Dump line = Load("line.bin");
  EXPECT_EQ(line.value("line_start_x"), 155);
  EXPECT_EQ(line.value("line_start_y"), 100);
  for (int x = 150; x <= 155; ++x) {
    EXPECT_EQ(line.scene(x, 100), 20) << x;
    EXPECT_EQ(line.display(x, 100), 20) << x;
  }

  const Dump after = Load("after.bin");
  EXPECT_EQ(after.scene(155, 100), 70);  // the marker, back over the line's end
  EXPECT_EQ(after.scene(154, 100), 20);
}

}  // namespace
}  // namespace tw
