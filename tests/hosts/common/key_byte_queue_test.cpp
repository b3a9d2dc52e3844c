#include "hosts/common/key_byte_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::hosts {
namespace {

constexpr PcKey kG{0x22, false};
constexpr PcKey kSpace{0x39, false};
constexpr PcKey kLeftShift{0x2A, false};
constexpr PcKey kUpArrow{0x48, true};
constexpr PcKey kRightCtrl{0x1D, true};

std::vector<uint8_t> Boundary(KeyByteQueue& queue) {
  std::vector<uint8_t> bytes;
  queue.HandOver([&bytes](uint8_t byte) { bytes.push_back(byte); });
  return bytes;
}

using Bytes = std::vector<uint8_t>;

TEST(KeyByteQueue, ATapWithinOneFrameIsSplitOverTwoBoundaries) {
  KeyByteQueue queue;
  queue.Press(kG, false);
  queue.Release(kG);
  EXPECT_EQ(Boundary(queue), (Bytes{0x22}));
  EXPECT_EQ(Boundary(queue), (Bytes{0xA2}));
  EXPECT_EQ(Boundary(queue), Bytes{});
}

TEST(KeyByteQueue, BreakCodesGoWithTheNextMakeCode) {
  KeyByteQueue queue;
  queue.Press(kG, false);
  queue.Press(kSpace, false);
  queue.Release(kG);
  queue.Release(kSpace);
  queue.Press(kG, false);
  EXPECT_EQ(Boundary(queue), (Bytes{0x22}));
  EXPECT_EQ(Boundary(queue), (Bytes{0x39}));
  EXPECT_EQ(Boundary(queue), (Bytes{0xA2, 0xB9, 0x22}));
  EXPECT_TRUE(queue.empty());
}

TEST(KeyByteQueue, ThePrefixTravelsWithItsCode) {
  KeyByteQueue queue;
  queue.Press(kUpArrow, false);
  queue.Release(kUpArrow);
  queue.Press(kRightCtrl, false);
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0x48}));
  // The E0h before the break is no make code: the hand-over goes on to the
  // next make, prefix and all.
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0xC8, 0xE0, 0x1D}));
}

TEST(KeyByteQueue, RepeatsOfAHeldKeySendItsMakeCodeAgain) {
  KeyByteQueue queue;
  queue.Press(kUpArrow, false);
  queue.Press(kUpArrow, true);
  queue.Press(kUpArrow, true);
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0x48}));
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0x48}));
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0x48}));
}

TEST(KeyByteQueue, FocusLossReleasesEveryHeldKeyOnce) {
  KeyByteQueue queue;
  queue.Press(kLeftShift, false);
  queue.Press(kUpArrow, false);
  queue.Press(kG, false);
  queue.Release(kG);
  EXPECT_EQ(Boundary(queue), (Bytes{0x2A}));
  EXPECT_EQ(Boundary(queue), (Bytes{0xE0, 0x48}));
  EXPECT_EQ(Boundary(queue), (Bytes{0x22}));
  queue.ReleaseAll();
  // Released keys are not released twice, and a later key-up from the
  // desktop for a key already released sends nothing.
  queue.Release(kLeftShift);
  std::vector<uint8_t> rest = Boundary(queue);
  EXPECT_EQ(rest, (Bytes{0xA2, 0xAA, 0xE0, 0xC8}));
  queue.ReleaseAll();
  EXPECT_TRUE(queue.empty());
}

TEST(KeyByteQueue, AnInjectedMakeCodeWaitsItsTurn) {
  KeyByteQueue queue;
  queue.Press(kG, false);
  queue.Inject(0x01);
  EXPECT_EQ(Boundary(queue), (Bytes{0x22}));
  EXPECT_EQ(Boundary(queue), (Bytes{0x01}));
}

}  // namespace
}  // namespace tw::hosts
