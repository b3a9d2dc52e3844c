// SPDX-License-Identifier: MIT
#include "hosts/common/xor_delta.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tw::hosts {
namespace {

using Block = std::vector<uint8_t>;

// Bytes with hardly a run of zeros, the worst case for the difference's
// zero runs: the top byte of a linear congruential sequence from `start`.
Block Scrambled(std::size_t size, uint32_t start) {
  Block block(size);
  uint32_t state = start;
  for (uint8_t& byte : block) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return block;
}

Block Encoded(const Block& now, const Block& before) {
  Block out(MostXorDeltaBytes(now.size()));
  out.resize(EncodeXorDelta(now.data(), before.data(), now.size(), out.data()));
  return out;
}

struct Change {
  const char* name;
  std::vector<std::size_t> changed;  // positions that differ; empty with `every`
  std::size_t every = 0;             // every so many bytes differ
};

class XorDeltaRoundTrip : public ::testing::TestWithParam<Change> {};

// Applied to either block, the difference gives the other.
TEST_P(XorDeltaRoundTrip, GivesEachBlockFromTheOther) {
  const std::size_t size = 1000;
  const Block before = Scrambled(size, 7);
  Block now = before;
  for (const std::size_t at : GetParam().changed) now[at] ^= 0x5A;
  if (GetParam().every > 0) {
    for (std::size_t at = 0; at < size; at += GetParam().every) now[at] ^= 0xA5;
  }
  const Block delta = Encoded(now, before);
  EXPECT_LE(delta.size(), MostXorDeltaBytes(size));

  Block forward = before;
  ASSERT_TRUE(ApplyXorDelta(delta.data(), delta.size(), forward.data(), size));
  EXPECT_EQ(forward, now);
  Block backward = now;
  ASSERT_TRUE(ApplyXorDelta(delta.data(), delta.size(), backward.data(), size));
  EXPECT_EQ(backward, before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, XorDeltaRoundTrip,
    ::testing::Values(Change{"None", {}}, Change{"FirstByte", {0}}, Change{"LastByte", {999}},
                      Change{"FirstAndLast", {0, 999}},
                      Change{"ShortGaps", {100, 102, 105, 109, 114, 120}},
                      Change{"AcrossAWord", {7, 8}}, Change{"EveryByte", {}, 1},
                      Change{"EveryFifth", {}, 5}, Change{"EveryNinth", {}, 9}),
    [](const ::testing::TestParamInfo<Change>& change) { return std::string(change.param.name); });

TEST(XorDelta, EqualBlocksTakeNoBytesAndASparseChangeFew) {
  const Block block = Scrambled(64000, 3);
  EXPECT_TRUE(Encoded(block, block).empty());
  Block now = block;
  for (std::size_t at = 0; at < now.size(); at += 6400) now[at] ^= 1;
  EXPECT_LE(Encoded(now, block).size(), 10u * 4);
}

// Whatever is handed over is checked against the delta's and the target's
// ends: a bad token stops the apply before it writes out of bounds.
TEST(XorDelta, MalformedDifferencesAreRefused) {
  Block target(16, 0);
  const std::vector<Block> bad = {
      {0x80},                    // a length that never ends
      {0x05},                    // a run without its length
      {0x11, 0x00},              // zeros past the end of the target
      {0x0F, 0x02, 0xAA, 0xBB},  // bytes past the end of the target
      {0x00, 0x04, 0xAA},        // fewer bytes than the length says
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00},
  };
  for (const Block& delta : bad) {
    EXPECT_FALSE(ApplyXorDelta(delta.data(), delta.size(), target.data(), target.size()))
        << "first byte " << int{delta[0]};
  }
  const Block good = {0x0E, 0x02, 0x01, 0x02};  // the last two bytes
  ASSERT_TRUE(ApplyXorDelta(good.data(), good.size(), target.data(), target.size()));
  EXPECT_EQ(target[14], 1);
  EXPECT_EQ(target[15], 2);
}

}  // namespace
}  // namespace tw::hosts
