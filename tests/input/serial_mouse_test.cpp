// SPDX-License-Identifier: MIT
#include "input/serial_mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "input/cursor.h"
#include "platform/services.h"
#include "shell/program_state.h"
#include "support/case_names.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

using ::tw::testing::PrintTo;  // cases show by their names

// Sends bytes to MouseIsr and checks the cursor, the buttons and the count of pending packet
// bytes. Three bytes make a packet, and movement and buttons take effect at the third; a byte with
// bit 6 set starts a new packet and drops an unfinished one. In graphics mode the cursor is also
// clamped after each byte, and the hook is called if it is enabled. Tests outside graphics mode
// can therefore start far off the picture and compare plain sums.
constexpr int32_t kStartX = 1000;  // far from the picture, so no clamp can hide a move
constexpr int32_t kStartY = 2000;

class SerialMouseTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    // Without this flag a packet would change the buttons but leave the cursor where it is.
    mouse.mouse_moves_cursor = true;
    cursor.cursor_x = kStartX;
    cursor.cursor_y = kStartY;
  }
  static void Send(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) MouseIsr(byte);
  }
};

struct PacketCase {
  std::string name;
  std::vector<uint8_t> bytes;
  // Movement relative to the start position, summed over all packets in the case.
  int32_t dx;
  int32_t dy;
  bool draw;
  bool erase;
  // Bytes of an unfinished packet still held by the decoder: 0 after a complete packet, 2 when the
  // third byte is missing.
  uint16_t index_after;
};

// The first byte carries the top two bits of x in bits 0 and 1, those of y in bits 2 and 3, the
// right button in bit 4 and the left in bit 5. With 46h 05h 09h, x is 80h + 05h = 85h, or -123 as
// a signed byte, and y is 40h + 09h = 49h, or 73. Data bytes aren't cut to six bits: 81h alone
// gives -127.
const std::vector<PacketCase> kPacketCases = {
    {"NoMovement", {0x40, 0x00, 0x00}, 0, 0, false, false, 0},
    {"OneRight", {0x40, 0x01, 0x00}, 1, 0, false, false, 0},
    {"OneLeft", {0x43, 0x3F, 0x00}, -1, 0, false, false, 0},
    {"OneDown", {0x40, 0x00, 0x01}, 0, 1, false, false, 0},
    {"OneUp", {0x4C, 0x00, 0x3F}, 0, -1, false, false, 0},
    {"LargestRight", {0x41, 0x3F, 0x00}, 127, 0, false, false, 0},
    {"LargestLeft", {0x42, 0x00, 0x00}, -128, 0, false, false, 0},
    {"LargestDown", {0x44, 0x00, 0x3F}, 0, 127, false, false, 0},
    {"LargestUp", {0x48, 0x00, 0x00}, 0, -128, false, false, 0},
    {"LargestBothNegative", {0x4A, 0x00, 0x00}, -128, -128, false, false, 0},
    {"HighBitsOfEachAxisKeptApart", {0x46, 0x05, 0x09}, -123, 73, false, false, 0},
    {"LeftButtonDraws", {0x60, 0x00, 0x00}, 0, 0, true, false, 0},
    {"RightButtonErases", {0x50, 0x00, 0x00}, 0, 0, false, true, 0},
    {"BothButtons", {0x70, 0x02, 0x03}, 2, 3, true, true, 0},
    {"DataByteAddedWhole", {0x40, 0x81, 0x00}, -127, 0, false, false, 0},
    {"NewFirstByteDropsIncompletePacket", {0x70, 0x05, 0x40, 0x02, 0x03}, 2, 3, false, false, 0},
    {"ThreeUnmarkedBytesAreAPacket", {0x20, 0x05, 0x06}, 5, 6, true, false, 0},
    {"UnmarkedPacketAfterAMarkedOne", {0x40, 0x01, 0x01, 0x10, 0x02, 0x02}, 3, 3, false, true, 0},
    {"PacketsAddUp",
     {0x40, 0x01, 0x3F, 0x40, 0x01, 0x3F, 0x40, 0x01, 0x3F},
     3,
     189,
     false,
     false,
     0},
    {"IncompletePacketChangesNothing", {0x73, 0x3F}, 0, 0, false, false, 2},
};

class PacketTest : public SerialMouseTest, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(PacketTest, DecodesMovementAndButtons) {
  const PacketCase& c = GetParam();
  Send(c.bytes);
  EXPECT_EQ(cursor.cursor_x, kStartX + c.dx);
  EXPECT_EQ(cursor.cursor_y, kStartY + c.dy);
  EXPECT_EQ(cursor.draw_pressed, c.draw);
  EXPECT_EQ(cursor.erase_pressed, c.erase);
  EXPECT_EQ(mouse.mouse_byte_index, c.index_after);
}

INSTANTIATE_TEST_SUITE_P(Packets, PacketTest, ::testing::ValuesIn(kPacketCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(SerialMouseTest, IncompletePacketKeepsEarlierButtons) {
  cursor.draw_pressed = true;
  cursor.erase_pressed = true;
  // The first byte has both button bits clear, yet the earlier requests must stay until a third
  // byte completes the packet.
  Send({0x40, 0x01});
  EXPECT_TRUE(cursor.draw_pressed);
  EXPECT_TRUE(cursor.erase_pressed);
}

TEST_F(SerialMouseTest, BeforeMouseMovesCursorOnlyButtonsChange) {
  mouse.mouse_moves_cursor = false;
  // A complete packet that would move the cursor by 127 and 5, with the left button down. Just the
  // button may come through.
  Send({0x61, 0x3F, 0x05});
  EXPECT_EQ(cursor.cursor_x, kStartX);
  EXPECT_EQ(cursor.cursor_y, kStartY);
  EXPECT_TRUE(cursor.draw_pressed);
  EXPECT_FALSE(cursor.erase_pressed);
}

struct ClampCase {
  std::string name;
  int32_t start_x;
  int32_t start_y;
  // Sent from the start position above; the expected x and y are absolute, unlike the movements in
  // PacketCase.
  std::vector<uint8_t> bytes;
  int32_t x;
  int32_t y;
};

// In the first row 300 + 127 = 427 is pulled back to 319, and in the third 20 - 128 = -108 becomes
// 0. The top left row moves by -1 on both axes, since 4Fh supplies the high bits that make each
// 3Fh into FFh.
const std::vector<ClampCase> kClampCases = {
    {"RightEdge", 300, 100, {0x41, 0x3F, 0x00}, 319, 100},
    {"BottomEdge", 100, 150, {0x44, 0x00, 0x3F}, 100, 199},
    {"LeftEdge", 20, 100, {0x42, 0x00, 0x00}, 0, 100},
    {"TopEdge", 100, 30, {0x48, 0x00, 0x00}, 100, 0},
    {"BottomRightCorner", 319, 199, {0x40, 0x01, 0x01}, 319, 199},
    {"TopLeftCorner", 0, 0, {0x4F, 0x3F, 0x3F}, 0, 0},
    {"InsideStaysPut", 150, 100, {0x40, 0x05, 0x07}, 155, 107},
    // The clamp follows every byte, so a lone first byte already pulls the
    // cursor back.
    {"AfterAnIncompletePacket", 400, -5, {0x40}, 319, 0},
    {"FarOutside", -100000, 100000, {0x40, 0x00}, 0, 199},
};

class ClampTest : public SerialMouseTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, InGraphicsModeCursorStaysOnThePicture) {
  const ClampCase& c = GetParam();
  // Turns the clamp on; the fixture otherwise leaves graphics mode off.
  screens.graphics_active = true;
  cursor.cursor_x = c.start_x;
  cursor.cursor_y = c.start_y;
  Send(c.bytes);
  EXPECT_EQ(cursor.cursor_x, c.x);
  EXPECT_EQ(cursor.cursor_y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Edges, ClampTest, ::testing::ValuesIn(kClampCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(SerialMouseTest, OutsideGraphicsModeNoClamp) {
  cursor.cursor_x = 400;
  cursor.cursor_y = -5;
  // Moves x by 127, from 400 to 527. Neither that nor the negative y is corrected outside graphics
  // mode.
  Send({0x41, 0x3F, 0x00});
  EXPECT_EQ(cursor.cursor_x, 527);
  EXPECT_EQ(cursor.cursor_y, -5);
}

// The hook takes no arguments, so its count is kept outside the test, which sets it to zero before
// use.
int hook_calls = 0;
void CountHookCall() {
  ++hook_calls;
}

TEST_F(SerialMouseTest, HookRunsAfterEveryByteOnlyInGraphicsModeAndWhenEnabled) {
  hook_calls = 0;
  mouse.mouse_hook = CountHookCall;
  mouse.mouse_hook_enabled = true;
  Send({0x40, 0x00, 0x00});
  EXPECT_EQ(hook_calls, 0);

  screens.graphics_active = true;
  // One whole packet and the first byte of another: four calls show that the hook runs per byte,
  // not per packet.
  Send({0x40, 0x00, 0x00, 0x40});
  EXPECT_EQ(hook_calls, 4);

  mouse.mouse_hook_enabled = false;
  // These two bytes complete the packet begun above, and even that doesn't call a disabled hook.
  Send({0x00, 0x00});
  EXPECT_EQ(hook_calls, 4);
}

void PreviousHandler(uint8_t /*byte*/) {}

TEST_F(SerialMouseTest, InstallResetsStateAndHooksTheVector) {
  platform::SetVector(platform::Irq::kMouse, PreviousHandler);
  cursor.draw_pressed = true;
  cursor.erase_pressed = true;
  // The pending count is 2 here and the cursor is far from zero, so the zeros expected after
  // InstallMouse can't be left-overs.
  Send({0x40, 0x01});  // leaves a half packet behind

  InstallMouse();

  EXPECT_EQ(mouse.mouse_byte_index, 0);
  EXPECT_EQ(cursor.cursor_x, 0);
  EXPECT_EQ(cursor.cursor_y, 0);
  EXPECT_FALSE(cursor.draw_pressed);
  EXPECT_FALSE(cursor.erase_pressed);
  EXPECT_TRUE(mouse.mouse_hook_enabled);
  // Stops the test on a null hook, because the bytes raised below arrive in graphics mode with the
  // hook enabled.
  ASSERT_NE(mouse.mouse_hook, nullptr);
  EXPECT_EQ(mouse.old_mouse_handler, &PreviousHandler);
  EXPECT_EQ(platform::GetVector(platform::Irq::kMouse), &MouseIsr);

  // The installed hook does nothing, and bytes now reach the decoder.
  screens.graphics_active = true;
  // The cursor starts from the 0, 0 set by InstallMouse, so the movement 5, 6 is also the final
  // position. It moves at all because mouse_moves_cursor is still on from SetUp.
  for (const uint8_t byte : std::vector<uint8_t>{0x60, 0x05, 0x06}) {
    platform::RaiseInterrupt(platform::Irq::kMouse, byte);
  }
  EXPECT_EQ(cursor.cursor_x, 5);
  EXPECT_EQ(cursor.cursor_y, 6);
  EXPECT_TRUE(cursor.draw_pressed);

  // Puts back the handler that InstallMouse had saved from the vector.
  RemoveMouse();
  EXPECT_EQ(platform::GetVector(platform::Irq::kMouse), &PreviousHandler);
}

}  // namespace
}  // namespace tw
