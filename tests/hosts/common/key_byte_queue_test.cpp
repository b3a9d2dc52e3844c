// SPDX-License-Identifier: MIT
#include "hosts/common/key_byte_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace tw::hosts {
namespace {

// Checks which scan code bytes reach the system at each frame boundary, and what gives way when
// keys come faster than frames. The tests queue presses, releases and injected codes, then take
// them out with Boundary, one hand-over at a time. A hand-over stops after its first make code, so
// a press and its release never share one. For the overflow cases Drain empties the queue and
// replays the bytes into a Received, which tells the keys left down and the makes that arrived.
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

// A break code is the make code with the top bit set: 0x22 becomes 0xA2. If both came in one
// boundary, a program looking at the keys once a frame could miss the tap.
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
  // The queue holds 22 39 A2 B9 22. The first two boundaries each stop at a make; the third passes
  // both breaks and stops after the last 22.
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
  // Three makes with no break between them still need three boundaries, as a repeat counts as a
  // make code like the first press.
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
  // The break of G, already released, is still waiting here, so ReleaseAll adds only AA for Shift
  // and E0 C8 for the arrow behind it.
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
  // The injected byte goes behind what is already queued and, being a make code, gets a boundary
  // of its own.
  queue.Inject(0x01);
  EXPECT_EQ(Boundary(queue), (Bytes{0x22}));
  EXPECT_EQ(Boundary(queue), (Bytes{0x01}));
}

// What the system makes of the bytes handed over, boundary by boundary.
struct Received {
  // The prefix is part of the key because two keys can share a make code and differ only in it.
  // The latest code for a key decides whether it is down.
  std::map<std::pair<uint8_t, bool>, bool> down;  // by make code and prefix
  std::map<std::pair<uint8_t, bool>, int> makes;  // make codes received
  std::vector<uint8_t> bytes;
  int boundaries = 0;

  bool Down(PcKey key) const {
    const auto found = down.find({key.make, key.extended});
    return found != down.end() && found->second;
  }
  int Makes(PcKey key) const {
    const auto found = makes.find({key.make, key.extended});
    return found == makes.end() ? 0 : found->second;
  }
  bool AnyDown() const {
    for (const auto& [key, is_down] : down) {
      if (is_down) return true;
    }
    return false;
  }
};

// Boundaries until the queue is empty; each takes at most one make code, last.
Received Drain(KeyByteQueue& queue) {
  Received received;
  // This ends only if each boundary takes something from a queue that is not empty.
  while (!queue.empty()) {
    const std::vector<uint8_t> bytes = Boundary(queue);
    ++received.boundaries;
    // Begins anew at each boundary, so a prefix parted from its code would put the code down to
    // the wrong key and show up in the checks.
    bool extended = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const uint8_t byte = bytes[i];
      received.bytes.push_back(byte);
      if (byte == kScanExtendedPrefix) {
        extended = true;
        continue;
      }
      const bool make = byte < kScanBreakBit;
      EXPECT_TRUE(!make || i + 1 == bytes.size()) << "a make code before the boundary's last byte";
      // Clearing the top bit brings a break back to its key: after E0, C8 is no make and marks
      // {0x48, true} as up.
      const std::pair<uint8_t, bool> key{static_cast<uint8_t>(byte & 0x7F), extended};
      received.down[key] = make;
      if (make) ++received.makes[key];
      // A prefix holds for one code only; the next plain code must not inherit it.
      extended = false;
    }
  }
  return received;
}

void Taps(KeyByteQueue& queue, PcKey key, int taps) {
  for (int i = 0; i < taps; ++i) {
    queue.Press(key, false);
    queue.Release(key);
  }
}

constexpr PcKey kLeftArrow{0x4B, true};
// More taps than the queue holds, however its room is counted.
constexpr int kFlood = 1500;

// Keys faster than the frames take them: what is dropped and what never is.
TEST(KeyByteQueue, AFullQueueDropsRepeatsAndTapsButNeverARelease) {
  struct Case {
    const char* what;
    std::function<void(KeyByteQueue&)> events;
    std::function<void(const Received&)> check;
  };
  // Each case fills a queue in events and judges what is left of it in check. Two rules decide the
  // outcomes: a press may go only together with its release, and a release whose press has been
  // handed over must stay.
  const Case cases[] = {
      {"a key released in a flood of taps goes up",
       [](KeyByteQueue& q) {
         q.Press(kLeftArrow, false);
         // The press has left the queue, so its release can no longer be dropped as half of a tap;
         // losing it would leave the arrow down for good.
         EXPECT_EQ(Boundary(q), (Bytes{0xE0, 0x4B}));
         Taps(q, kG, kFlood);
         q.Release(kLeftArrow);
         Taps(q, kSpace, kFlood);
       },
       [](const Received& r) {
         EXPECT_EQ(std::count(r.bytes.begin(), r.bytes.end(), 0xCB), 1);
         EXPECT_FALSE(r.AnyDown());
       }},
      {"a long press and its release can go as a tap, both together",
       [](KeyByteQueue& q) {
         // Here the press is still waiting when its release arrives, so the two make an old tap
         // that can go whole. Dropping just one would leave a stuck key or a break without a make.
         q.Press(kLeftArrow, false);
         Taps(q, kG, kFlood);
         q.Release(kLeftArrow);
         Taps(q, kSpace, 10);
       },
       [](const Received& r) {
         EXPECT_EQ(r.Makes(kLeftArrow), 0);
         EXPECT_EQ(std::count(r.bytes.begin(), r.bytes.end(), 0xCB), 0);
         EXPECT_FALSE(r.AnyDown());
       }},
      {"a held key stays down, and its press is not dropped",
       [](KeyByteQueue& q) {
         q.Press(kLeftShift, false);
         Taps(q, kG, kFlood);
         // This press meets a queue already full of taps and must still find room. Neither held
         // key has a release to go with, so both makes have to outlast the second flood.
         q.Press(kUpArrow, false);
         Taps(q, kSpace, kFlood);
       },
       [](const Received& r) {
         EXPECT_EQ(r.Makes(kLeftShift), 1);
         EXPECT_EQ(r.Makes(kUpArrow), 1);
         EXPECT_TRUE(r.Down(kLeftShift));
         EXPECT_TRUE(r.Down(kUpArrow));
         EXPECT_FALSE(r.Down(kG));
         EXPECT_FALSE(r.Down(kSpace));
       }},
      {"the oldest taps go, the latest stay",
       [](KeyByteQueue& q) {
         Taps(q, kG, kFlood);
         Taps(q, kSpace, 100);
       },
       [](const Received& r) {
         EXPECT_EQ(r.Makes(kSpace), 100);
         // At two codes a tap, 1024 codes hold 512 taps, so the 100 of Space leave room for at
         // most 412 of G. The bounds show that some G taps were lost, but far from all.
         EXPECT_GT(r.Makes(kG), 300);
         EXPECT_LT(r.Makes(kG), kFlood);
         EXPECT_FALSE(r.AnyDown());
       }},
      {"repeats go before any tap",
       [](KeyByteQueue& q) {
         Taps(q, kG, 1);
         q.Press(kUpArrow, false);
         // Together the events make 1028 codes, or 1042 bytes with the prefixes. Against 1024 that
         // is 4 codes or 18 bytes too many, so dropping 4 or 9 of these 12 repeats is enough and
         // no tap has to go.
         for (int i = 0; i < 12; ++i) q.Press(kUpArrow, true);
         Taps(q, kSpace, 506);  // a few taps more than the queue holds
         q.Release(kUpArrow);
       },
       [](const Received& r) {
         EXPECT_EQ(r.Makes(kG), 1);
         EXPECT_EQ(r.Makes(kSpace), 506);
         EXPECT_GT(r.Makes(kUpArrow), 1);
         EXPECT_LT(r.Makes(kUpArrow), 1 + 12);
         EXPECT_FALSE(r.AnyDown());
       }},
      {"Esc for a closed window gets in",
       [](KeyByteQueue& q) {
         q.Press(kLeftShift, false);
         Taps(q, kG, kFlood);
         q.Inject(0x01);
         Taps(q, kSpace, kFlood);
       },
       [](const Received& r) {
         // Whether keys are still down is not checked: Shift is held to the end and the injected
         // code has no release.
         EXPECT_EQ(r.Makes(PcKey{0x01, false}), 1);
       }},
      {"focus lost in a flood releases every held key",
       [](KeyByteQueue& q) {
         q.Press(kLeftShift, false);
         q.Press(kUpArrow, false);
         Taps(q, kG, kFlood);
         q.Press(kRightCtrl, false);
         Taps(q, kSpace, kFlood);
         // Releasing the held keys has to work in a full queue too, since no later key-up for them
         // would send anything.
         q.ReleaseAll();
       },
       [](const Received& r) {
         EXPECT_EQ(r.Makes(kRightCtrl), 1);
         EXPECT_FALSE(r.AnyDown());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyByteQueue queue;
    c.events(queue);
    // Has to come before Drain, which leaves the queue empty.
    EXPECT_LE(queue.size(), 1024u);
    c.check(Drain(queue));
  }
}

}  // namespace
}  // namespace tw::hosts
