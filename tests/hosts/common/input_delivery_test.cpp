// SPDX-License-Identifier: MIT
#include "hosts/common/input_delivery.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks what keys, pointer and quit request turn into at each boundary, by comparing three views
// of the same bytes. The handlers set as interrupt vectors collect what was raised in these two
// globals, the delivery returns what it sent, and Recorded keeps what the recording hook was
// given. Boundary empties the globals, runs one delivery and expects all three to agree; the tests
// then look only at the bytes it returns. Boundaries are numbered upwards within a test, and what
// one leaves queued comes out at the next.
Bytes raised_keys;
Bytes raised_mouse;
void KeyHandler(uint8_t byte) {
  raised_keys.push_back(byte);
}
void MouseHandler(uint8_t byte) {
  raised_mouse.push_back(byte);
}

// What the recording got, by boundary.
class Recorded final : public RecordingHook {
 public:
  void TypedLine(std::string_view) override {}
  void KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes) override {
    keys[boundary].assign(bytes.begin(), bytes.end());
  }
  void MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes) override {
    mouse[boundary].assign(bytes.begin(), bytes.end());
  }
  void Comment(std::string_view) override {}
  void CutBackTo(uint32_t boundary) override {
    // The boundary itself goes too: cutting back to 3 leaves 1 and 2.
    keys.erase(keys.lower_bound(boundary), keys.end());
    mouse.erase(mouse.lower_bound(boundary), mouse.end());
  }
  std::string Flush() override { return {}; }

  std::map<uint32_t, Bytes> keys;
  std::map<uint32_t, Bytes> mouse;
};

class InputDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the handlers are set, so that each test starts with just these two in
    // place.
    platform::ResetInterrupts();
    platform::SetVector(platform::Irq::kKeyboard, KeyHandler);
    platform::SetVector(platform::Irq::kMouse, MouseHandler);
    input_.RecordInto(&recorded_);
  }
  void TearDown() override { platform::ResetInterrupts(); }

  // One boundary: what the system received, which must be what the delivery
  // returned and what the recording got.
  struct Received {
    Bytes keys;
    Bytes mouse;
  };
  template <typename Deliver>
  Received Boundary(uint32_t boundary, Deliver&& deliver) {
    raised_keys.clear();
    raised_mouse.clear();
    const DeliveredBytes& delivered = deliver();
    // Copied, because the delivery returns a reference and the result is still read after later
    // boundaries.
    const Bytes keys(delivered.key_bytes().begin(), delivered.key_bytes().end());
    const Bytes mouse(delivered.mouse_bytes().begin(), delivered.mouse_bytes().end());
    EXPECT_EQ(raised_keys, keys) << "boundary " << boundary;
    EXPECT_EQ(raised_mouse, mouse) << "boundary " << boundary;
    // Indexing the map makes an empty entry where nothing was recorded, so an idle boundary passes
    // whether the hook was called with no bytes or not at all.
    EXPECT_EQ(recorded_.keys[boundary], keys) << "boundary " << boundary;
    EXPECT_EQ(recorded_.mouse[boundary], mouse) << "boundary " << boundary;
    return {keys, mouse};
  }
  // The default cursor is the origin for the expected movements: a pointer at 25, 28 gives 5, -2,
  // and one at 20, 30 gives no movement.
  Received Live(uint32_t boundary, CursorPosition cursor = {20, 30}) {
    return Boundary(boundary, [&]() -> const DeliveredBytes& {
      return input_.Deliver(boundary, quit_, cursor);
    });
  }

  InputDelivery input_;
  QuitKey quit_;
  Recorded recorded_;
};

Bytes Packet(int dx, int dy, MouseButtons buttons) {
  const auto packet = EncodeMousePacket(dx, dy, buttons);
  return {packet.begin(), packet.end()};
}

constexpr PcKey kA{kScanA, false};
// The second member marks an extended key, whose make code comes behind a prefix byte.
constexpr PcKey kLeftArrow{kScanLeft, true};

TEST_F(InputDeliveryTest, EachBoundaryDeliversTheKeysUpToAMakeCodeThenThePointersPackets) {
  input_.keys().Press(kA, false);
  input_.keys().Release(kA);
  input_.keys().Press(kLeftArrow, false);
  input_.pointer().Handle(PointerEvent::kMove, PicturePixel{25, 28}, {25, 28},
                          PointerButton::kOther);
  const Received first = Live(1);
  EXPECT_EQ(first.keys, (Bytes{kScanA}));
  EXPECT_EQ(first.mouse, Packet(5, -2, {}));
  // The tap's release and the extended key's prefix and make code.
  EXPECT_EQ(Live(2).keys, (Bytes{BreakCode(kScanA), kScanExtendedPrefix, kScanLeft}));
  // The move was used up at the first boundary: the cursor is still given as 20, 30, yet no second
  // packet comes.
  const Received idle = Live(3);
  EXPECT_TRUE(idle.keys.empty());
  EXPECT_TRUE(idle.mouse.empty());
}

TEST_F(InputDeliveryTest, TheEndOfTheRunIsEscOnceBehindTheKeysQueued) {
  input_.keys().Press(kA, false);
  input_.keys().Release(kA);
  quit_.Request();
  EXPECT_EQ(Live(1).keys, (Bytes{kScanA}));
  // A break code does not end a boundary, so the release and Esc arrive together.
  EXPECT_EQ(Live(2).keys, (Bytes{BreakCode(kScanA), kScanEsc}));
  // The request is sent once, though the same quit_ is passed again.
  EXPECT_TRUE(Live(3).keys.empty());
}

TEST_F(InputDeliveryTest, BytesFromElsewhereGoTheSameWayAndLeaveTheQueuesAlone) {
  input_.keys().Press(kA, false);
  const Received played = Boundary(1, [&]() -> const DeliveredBytes& {
    // The callback fills the delivery in place of the queues; its bytes are still raised and
    // recorded like the others.
    return input_.DeliverFrom(1, [](DeliveredBytes& delivered) {
      delivered.Key(0x30);
      delivered.Mouse(0x40);
    });
  });
  EXPECT_EQ(played.keys, (Bytes{0x30}));
  EXPECT_EQ(played.mouse, (Bytes{0x40}));
  EXPECT_EQ(Live(2).keys, (Bytes{kScanA}));  // still queued
}

TEST_F(InputDeliveryTest, LosingTheKeyboardReleasesEveryKeyAndButton) {
  input_.keys().Press(kA, false);
  const PicturePixel at{20, 30};
  input_.pointer().Handle(PointerEvent::kPress, at, at, PointerButton::kLeft);
  input_.pointer().Handle(PointerEvent::kPress, at, at, PointerButton::kRight);
  // The releases line up behind the presses still waiting, so nothing is skipped: A and the left
  // button go down at 1, A comes up and the right button goes down at 2, both buttons come up at
  // 3, and 4 is empty.
  input_.ReleaseAll();
  const Received first = Live(1);
  EXPECT_EQ(first.keys, (Bytes{kScanA}));
  EXPECT_EQ(first.mouse, Packet(0, 0, {true, false}));
  const Received second = Live(2);
  EXPECT_EQ(second.keys, (Bytes{BreakCode(kScanA)}));
  EXPECT_EQ(second.mouse, Packet(0, 0, {true, true}));
  EXPECT_EQ(Live(3).mouse, Packet(0, 0, {}));
  EXPECT_TRUE(Live(4).mouse.empty());
}

}  // namespace
}  // namespace tw::hosts
