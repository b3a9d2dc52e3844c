// SPDX-License-Identifier: MIT
#include "hosts/web/page_pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/pointer_bytes.h"

namespace tw::hosts {
namespace {

using pointer_test::Boundary;

using Event = PagePointer::Event;
constexpr int kLeft = PagePointer::kLeftButton;
constexpr int kRight = PagePointer::kRightButton;
constexpr int kMiddle = 1;

struct Packet {
  // Movement since the previous packet; left out, the buttons are both up.
  int dx = 0;
  int dy = 0;
  MouseButtons buttons;
};

// Joins the expected packets into one byte string. The layout comes from EncodeMousePacket, so the
// tests state only movement and buttons.
std::vector<uint8_t> Bytes(const std::vector<Packet>& packets) {
  std::vector<uint8_t> bytes;
  for (const Packet& p : packets) {
    for (const uint8_t byte : EncodeMousePacket(p.dx, p.dy, p.buttons)) bytes.push_back(byte);
  }
  return bytes;
}

TEST(PagePointer, TheCursorFollowsThePointerOverThePicture) {
  PointerQueue queue;
  PagePointer pointer(queue);
  pointer.Handle(Event::kMove, 200, 50, -1);
  pointer.Handle(Event::kMove, 170, 120, -1);  // moves merge: only the last counts
  EXPECT_EQ(Boundary(queue, 150, 100), Bytes({{20, 20, {}}}));
  EXPECT_TRUE(Boundary(queue, 170, 120).empty());
}

TEST(PagePointer, LeftDrawsRightErasesAndEachChangeHasItsBoundary) {
  PointerQueue queue;
  PagePointer pointer(queue);
  pointer.Handle(Event::kPress, 10, 10, kLeft);
  pointer.Handle(Event::kRelease, 10, 10, kLeft);
  pointer.Handle(Event::kPress, 10, 10, kRight);
  pointer.Handle(Event::kPress, 10, 10, kMiddle);  // no meaning to the system
  // The cursor comes under the pointer first, so the click acts where it was made.
  EXPECT_EQ(Boundary(queue, 0, 0), Bytes({{10, 10, {}}}));
  EXPECT_EQ(Boundary(queue, 10, 10), Bytes({{0, 0, {true, false}}}));
  EXPECT_EQ(Boundary(queue, 10, 10), Bytes({{0, 0, {}}}));
  EXPECT_EQ(Boundary(queue, 10, 10), Bytes({{0, 0, {false, true}}}));
  EXPECT_TRUE(Boundary(queue, 10, 10).empty());
}

TEST(PagePointer, ADragGoesOnToThePicturesEdge) {
  PointerQueue queue;
  PagePointer pointer(queue);
  pointer.Handle(Event::kPress, 300, 190, kLeft);
  pointer.Handle(Event::kMove, 400, 250, -1);  // past the bottom right corner
  EXPECT_EQ(Boundary(queue, 300, 190), Bytes({{19, 9, {true, false}}}));
  pointer.Handle(Event::kRelease, -30, -5, kLeft);  // let go past the top left
  const MouseButtons left{true, false};
  EXPECT_EQ(Boundary(queue, 319, 199),
            Bytes({{-127, -127, left}, {-127, -72, left}, {-65, 0, left}}));
  EXPECT_EQ(Boundary(queue, 0, 0), Bytes({{0, 0, {}}}));
}

TEST(PagePointer, OffThePictureWithoutADragNothingHappens) {
  PointerQueue queue;
  PagePointer pointer(queue);
  pointer.Handle(Event::kMove, -1, 50, -1);
  pointer.Handle(Event::kPress, 320, 50, kLeft);  // a press off the picture is no press
  pointer.Handle(Event::kMove, 50, 200, -1);
  EXPECT_TRUE(Boundary(queue, 150, 100).empty());
}

}  // namespace
}  // namespace tw::hosts
