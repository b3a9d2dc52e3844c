// SPDX-License-Identifier: MIT
// The fast passes' test for a multiple without a division, against the
// remainder itself: for every 16-bit value, negative ones and 0 included, and
// every drift period the keys can reach. And the eight bytes' occupancy at
// once, and a pixel's eight neighbours from three words, against the byte
// tests.
#include "sim/pass_kernels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tw {
namespace {

constexpr int32_t kShortestPeriod = 1;
constexpr int32_t kLongestPeriod = 20;

TEST(MultipleTest, AgreesWithTheRemainderForEveryValueAndPeriod) {
  for (int32_t k = kShortestPeriod; k <= kLongestPeriod; ++k) {
    const MultipleTest multiple(k);
    int32_t wrong = 0;
    int32_t found = 0;
    for (int32_t v = std::numeric_limits<int16_t>::min(); v <= std::numeric_limits<int16_t>::max();
         ++v) {
      const bool expected = v % k == 0;
      found += expected ? 1 : 0;
      if (multiple.Holds(static_cast<int16_t>(v)) != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "period " << k;
    // Every period has multiples on both sides of 0.
    EXPECT_GT(found, 65536 / k - 1) << "period " << k;
  }
}

// Every pattern of zero and non-zero bytes, each non-zero byte taking values
// that test every bit of the carry into the high bit.
TEST(OccupiedBytesTest, AgreesWithTheByteTestsForEveryPattern) {
  const uint8_t non_zero[] = {1, 2, 0x40, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
  for (unsigned pattern = 0; pattern < 256; ++pattern) {
    for (const uint8_t value : non_zero) {
      for (const uint8_t other : {uint8_t{1}, uint8_t{0x80}, uint8_t{0xFF}}) {
        uint64_t pixels = 0;
        unsigned expected = 0;
        for (int k = 0; k < 8; ++k) {
          const uint64_t byte = (pattern >> k & 1u) == 0 ? 0u : (k % 2 == 0 ? value : other);
          pixels |= byte << (8 * k);
          expected |= (byte != 0 ? 1u : 0u) << k;
        }
        EXPECT_EQ(OccupiedBytes(pixels), expected) << std::hex << pixels;
        if (pattern < 16) {
          EXPECT_EQ(OccupiedBytes(static_cast<uint32_t>(pixels)), expected) << std::hex << pixels;
        }
      }
    }
  }
}

// Every neighbourhood around pixels at the corners of where the fast passes
// read it (the last row's word ends at the picture's last byte), with the
// pixel itself and the bytes just outside the neighbourhood occupied, so
// that a byte read from the wrong place shows.
TEST(NeighboursAtTest, AgreesWithTheByteTestsAtTheCornersForEveryNeighbourhood) {
  constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  struct Corner {
    int x;
    int y;
  };
  for (const Corner corner :
       {Corner{1, 1}, Corner{318, 1}, Corner{1, 198}, Corner{318, 198}, Corner{160, 100}}) {
    for (unsigned occupied = 0; occupied < 256; ++occupied) {
      std::vector<uint8_t> scene(kScreenBytes, 0xFF);
      const std::size_t from = static_cast<std::size_t>(corner.x + kScreenWidth * corner.y);
      for (int k = 0; k < 8; ++k) {
        const auto at =
            static_cast<std::ptrdiff_t>(from) + kOffsets[k][0] + kScreenWidth * kOffsets[k][1];
        scene[static_cast<std::size_t>(at)] =
            (occupied >> k & 1u) != 0 ? uint8_t{0x80} : uint8_t{0};
      }
      EXPECT_EQ(NeighboursAt(scene.data(), from), occupied)
          << corner.x << "," << corner.y << " " << occupied;
    }
  }
}

TEST(MultipleTest, ZeroAndNegativeMultiplesHold) {
  struct Case {
    int32_t k;
    int16_t value;
    bool holds;
  };
  const Case cases[] = {
      {1, 0, true},      {1, -32768, true},  {7, 0, true},       {7, -7, true},
      {7, -8, false},    {5, -32765, true},  {5, -32768, false}, {20, -32760, true},
      {20, 32760, true}, {20, 32767, false}, {16, -32768, true}, {3, 32766, true},
      {19, -19, true},   {19, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultipleTest(c.k).Holds(c.value), c.holds) << c.value << " by " << c.k;
  }
}

}  // namespace
}  // namespace tw
