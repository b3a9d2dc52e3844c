// SPDX-License-Identifier: MIT
// The shared compare of runs of bytes, both forms, against memcmp: for runs of every
// length around the block size and a chunk's, equal and with one byte
// changed at every place (the first and last of a block, the tail after the
// last whole block), at every alignment.
#include "platform/byte_compare.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tw {
namespace {

TEST(ByteCompare, BothFormsAgreeWithMemcmpAtEveryPlaceAndAlignment) {
  const std::size_t lengths[] = {0,   1,   15,  16,  17,  63,  64,  65,   127,
                                 128, 129, 200, 255, 256, 257, 320, 4095, 4096};
  std::vector<uint8_t> a(4096 + 16);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<uint8_t>(k * 7 + 3);
  int compared = 0;
  for (const std::size_t offset :
       {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}}) {
    for (const std::size_t n : lengths) {
      std::vector<uint8_t> b = a;
      const uint8_t* pa = a.data() + offset;
      const uint8_t* pb = b.data() + offset;
      EXPECT_FALSE(LanesDiffer(pa, pb, n)) << n << " equal bytes at offset " << offset;
      EXPECT_FALSE(BytesDiffer(pa, pb, n)) << n << " equal bytes at offset " << offset;
      for (std::size_t at = 0; at < n; ++at) {
        // One bit changes, the high one too: a compare of signed lanes or
        // of a shortened word would miss some.
        for (const uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
          b[offset + at] ^= bit;
          ASSERT_NE(std::memcmp(pa, pb, n), 0);
          EXPECT_TRUE(LanesDiffer(pa, pb, n)) << "byte " << at << " of " << n;
          EXPECT_TRUE(BytesDiffer(pa, pb, n)) << "byte " << at << " of " << n;
          b[offset + at] ^= bit;
          ++compared;
        }
      }
      // A change just past the run is not in it.
      if (offset + n < b.size()) {
        b[offset + n] ^= 0xFF;
        EXPECT_FALSE(LanesDiffer(pa, pb, n)) << "byte after " << n;
        EXPECT_FALSE(BytesDiffer(pa, pb, n)) << "byte after " << n;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(ByteCompare, ABlockDiffersOnlyWhereItsBytesDo) {
  uint8_t a[kCompareBlock] = {};
  uint8_t b[kCompareBlock] = {};
  EXPECT_FALSE(BlocksDiffer(a, b));
  for (std::size_t at = 0; at < kCompareBlock; ++at) {
    b[at] = 0x40;
    EXPECT_TRUE(BlocksDiffer(a, b)) << "byte " << at;
    b[at] = 0;
  }
}

}  // namespace
}  // namespace tw
