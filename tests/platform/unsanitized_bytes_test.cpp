// SPDX-License-Identifier: MIT
// The checks' own compare, copy and digest: for runs of lengths around their
// block and word sizes, at every alignment, one bit changed at every place
// (the low and the high one) is told by the compare and the digest, a change
// just past the run by neither, and the copy copies the run and nothing more.
#include "platform/unsanitized_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tw {
namespace {

TEST(UnsanitizedBytes, CompareDigestAndCopyGoOverTheWholeRunAndNoFurther) {
  const std::size_t lengths[] = {0, 1, 7, 8, 9, 63, 64, 65, 255, 256, 257, 511, 512, 513, 4096};
  std::vector<uint8_t> a(4096 + 16);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<uint8_t>(k * 7 + 3);
  for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    for (const std::size_t n : lengths) {
      SCOPED_TRACE(testing::Message() << n << " bytes at offset " << offset);
      std::vector<uint8_t> b = a;
      const uint8_t* pa = a.data() + offset;
      uint8_t* pb = b.data() + offset;
      const uint64_t digest = UnsanitizedDigest(5, pa, n);
      EXPECT_FALSE(UnsanitizedBytesDiffer(pa, pb, n));
      EXPECT_EQ(UnsanitizedDigest(5, pb, n), digest);
      for (std::size_t at = 0; at < n; ++at) {
        for (const uint8_t bit : {uint8_t{0x01}, uint8_t{0x80}}) {
          pb[at] ^= bit;
          EXPECT_TRUE(UnsanitizedBytesDiffer(pa, pb, n)) << "byte " << at;
          EXPECT_NE(UnsanitizedDigest(5, pb, n), digest) << "byte " << at;
          pb[at] ^= bit;
        }
      }
      if (offset + n < b.size()) {
        pb[n] ^= 0xFF;
        EXPECT_FALSE(UnsanitizedBytesDiffer(pa, pb, n)) << "byte after the run";
        EXPECT_EQ(UnsanitizedDigest(5, pb, n), digest) << "byte after the run";
      }
      // The seed is carried on: another seed, another digest.
      EXPECT_NE(UnsanitizedDigest(6, pa, n), digest);

      std::vector<uint8_t> to(a.size(), 0xEE);
      UnsanitizedCopy(to.data() + offset, pa, n);
      EXPECT_EQ(std::memcmp(to.data() + offset, pa, n), 0);
      for (std::size_t k = 0; k < to.size(); ++k) {
        if (k >= offset && k < offset + n) continue;
        ASSERT_EQ(to[k], 0xEE) << "byte " << k << " outside";
      }
    }
  }
}

}  // namespace
}  // namespace tw
