// SPDX-License-Identifier: MIT
#include "hosts/common/pointer_packets.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/pointer_bytes.h"

namespace tw::hosts {
namespace {

using pointer_test::Boundary;

// A serial mouse receiver written from the protocol: sync bit 40h, buttons
// 20h and 10h, the movements' top bits in the first byte.
struct Received {
  int dx = 0;
  int dy = 0;
  MouseButtons buttons;
};

// Rebuilds signed movements from three-byte packets. The top two bits of x sit in bits 0 and 1 of
// the first byte, those of y in bits 2 and 3, and the other two bytes carry the low six bits. For
// 4Ch 01h 3Fh, x is 00h | 01h = 1 and y is C0h | 3Fh = FFh, which is -1.
std::vector<Received> Decode(const std::vector<uint8_t>& bytes) {
  std::vector<Received> packets;
  EXPECT_EQ(bytes.size() % 3, 0u);
  // The size check above does not stop the function, so the bound i + 2 keeps an incomplete last
  // packet from being read past the end.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    EXPECT_NE(bytes[i] & 0x40, 0) << "byte " << i << " starts no packet";
    EXPECT_EQ(bytes[i + 1] & 0x40, 0);
    EXPECT_EQ(bytes[i + 2] & 0x40, 0);
    // The joined bits go through uint8_t first, so that bit 7 becomes the sign when the byte is
    // taken as int8_t.
    const auto x =
        static_cast<int8_t>(static_cast<uint8_t>(((bytes[i] & 0x03) << 6) | bytes[i + 1]));
    const auto y =
        static_cast<int8_t>(static_cast<uint8_t>(((bytes[i] & 0x0C) << 4) | bytes[i + 2]));
    packets.push_back({x, y, {(bytes[i] & 0x20) != 0, (bytes[i] & 0x10) != 0}});
  }
  return packets;
}

TEST(MousePacket, EncodesMovesAndButtons) {
  struct Case {
    int dx, dy;
    MouseButtons buttons;
    std::array<uint8_t, 3> bytes;
  };
  // The third case by hand: 40h for sync, 20h for the left button, 01h for the top bits of 127 and
  // 08h for those of -128 make 69h. The low six bits are 3Fh and 00h.
  const Case cases[] = {
      {0, 0, {}, {0x40, 0x00, 0x00}},
      {1, -1, {}, {0x4C, 0x01, 0x3F}},
      {127, -128, {true, false}, {0x69, 0x3F, 0x00}},
      {-128, 127, {false, true}, {0x56, 0x00, 0x3F}},
      {-1, 64, {true, true}, {0x77, 0x3F, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(EncodeMousePacket(c.dx, c.dy, c.buttons), c.bytes);
  }
}

TEST(PointerQueue, BringsTheCursorToThePointerInStepsOfAtMost127) {
  struct Case {
    int32_t cursor_x, cursor_y;
    PicturePixel target;
    std::vector<std::pair<int, int>> moves;
  };
  // Each axis is cut to 127 by itself. From 0,0 to 319,199 x needs 127 + 127 + 65 but y only 127 +
  // 72, so the third packet moves x alone. A cursor already at the target gets no packet.
  const Case cases[] = {
      {150, 100, {160, 90}, {{10, -10}}},
      {0, 0, {127, 127}, {{127, 127}}},
      {0, 0, {319, 199}, {{127, 127}, {127, 72}, {65, 0}}},
      {319, 199, {0, 0}, {{-127, -127}, {-127, -72}, {-65, 0}}},
      {40, 40, {40, 40}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.target.x << "," << c.target.y);
    PointerQueue queue;
    queue.MoveTo(c.target);
    const auto packets = Decode(Boundary(queue, c.cursor_x, c.cursor_y));
    ASSERT_EQ(packets.size(), c.moves.size());
    for (std::size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].dx, c.moves[i].first);
      EXPECT_EQ(packets[i].dy, c.moves[i].second);
      EXPECT_EQ(packets[i].buttons, MouseButtons{});
    }
  }
}

TEST(PointerQueue, MovesWithinAFrameJoinAndAimFromTheCursorAtTheBoundary) {
  PointerQueue queue;
  queue.MoveTo({10, 10});
  queue.MoveTo({20, 30});
  // Only the last target counts, and the distance is taken from the cursor passed in here: 20 - 25
  // = -5 and 30 - 25 = 5.
  const auto packets = Decode(Boundary(queue, 25, 25));
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].dx, -5);
  EXPECT_EQ(packets[0].dy, 5);
  // With the cursor on the target and no button change there is nothing left to send.
  EXPECT_TRUE(Boundary(queue, 20, 30).empty());
}

TEST(PointerQueue, AMoveBeforeAPressIsMadeWithTheButtonsUp) {
  PointerQueue queue;
  queue.MoveTo({50, 60});
  queue.SetButtons({true, false});
  // The move goes out alone at this boundary. The press waits for the next one, although both were
  // queued before the first.
  const auto move = Decode(Boundary(queue, 40, 60));
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].dx, 10);
  EXPECT_EQ(move[0].buttons, MouseButtons{});  // no wall from 40 to 50
  const auto press = Decode(Boundary(queue, 50, 60));
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0].dx, 0);
  EXPECT_TRUE(press[0].buttons.left);
}

TEST(PointerQueue, AClickWithinOneFrameDrawsAtOneBoundaryAndStopsAtTheNext) {
  PointerQueue queue;
  queue.MoveTo({100, 50});
  queue.SetButtons({true, false});
  queue.SetButtons({});
  auto first = Decode(Boundary(queue, 100, 50));
  ASSERT_EQ(first.size(), 1u);  // the move needed no packet and gave way to the press
  EXPECT_EQ(first[0].buttons, (MouseButtons{true, false}));
  EXPECT_EQ(first[0].dx, 0);
  auto second = Decode(Boundary(queue, 100, 50));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].buttons, MouseButtons{});
  // Press and release took one boundary each, and the queue has nothing more to hand over after
  // them.
  EXPECT_TRUE(Boundary(queue, 100, 50).empty());
}

TEST(PointerQueue, AButtonChangeBringsTheCursorUnderThePointer) {
  PointerQueue queue;
  queue.MoveTo({30, 40});
  EXPECT_EQ(Decode(Boundary(queue, 0, 0)).size(), 1u);
  // The arrow keys moved the cursor away meanwhile; the press acts under the
  // pointer all the same.
  queue.SetButtons({false, true});
  // The target is still 30,40 from the earlier move, so a cursor found at 35,40 is brought back by
  // -5 in the same packet that carries the press.
  const auto packets = Decode(Boundary(queue, 35, 40));
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].dx, -5);
  EXPECT_EQ(packets[0].dy, 0);
  EXPECT_EQ(packets[0].buttons, (MouseButtons{false, true}));
}

TEST(PointerQueue, ADragMovesWithTheButtonHeld) {
  PointerQueue queue;
  queue.MoveTo({10, 100});
  queue.SetButtons({true, false});
  EXPECT_EQ(Decode(Boundary(queue, 10, 100))[0].buttons.left, true);
  queue.MoveTo({200, 100});
  const auto packets = Decode(Boundary(queue, 10, 100));
  // The way from 10 to 200 is 190, more than one packet's 127, so it takes two, and the button
  // must be down in both.
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].dx + packets[1].dx, 190);
  EXPECT_TRUE(packets[0].buttons.left && packets[1].buttons.left);
}

TEST(PointerQueue, ClicksBeyondWhatItHoldsStillEndWithTheButtonsUp) {
  PointerQueue queue;
  queue.MoveTo({100, 50});
  // Each round queues a press, a drag and a release. The varying y gives successive rounds
  // different targets, so that they are not all the same click.
  for (int i = 0; i < 100; ++i) {
    queue.SetButtons({true, false});
    queue.MoveTo({100, 50 + i % 7});
    queue.SetButtons({});
  }
  queue.SetButtons({false, true});
  queue.MoveTo({20, 30});
  queue.SetButtons({});
  int32_t x = 100;
  int32_t y = 50;
  // Starts with both buttons down, so the check at the end passes only if a packet with the
  // buttons up really arrived.
  MouseButtons last{true, true};
  int boundaries = 0;
  while (!queue.empty()) {
    // The loop plays the part of the cursor: the movements of each boundary are added to the
    // position that the next boundary is given.
    for (const Received& packet : Decode(Boundary(queue, x, y))) {
      x += packet.dx;
      y += packet.dy;
      last = packet.buttons;
    }
    // The bound turns a queue that never empties into a failure instead of an endless loop.
    ASSERT_LT(++boundaries, 1000);
  }
  EXPECT_EQ(last, MouseButtons{});
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
}

}  // namespace
}  // namespace tw::hosts
