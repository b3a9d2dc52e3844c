// SPDX-License-Identifier: MIT
// The Exif orientation tag read from hostile TIFF blocks: whatever the block
// holds, it gives 1 to 8 and reads nothing outside it.
#include "hosts/pictures/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg_fixture.h"

namespace tw::testing {
namespace {

using hosts::ExifOrientation;

TEST(ExifOrientation, ReadsTheTagOrFallsBackToAsStored) {
  std::vector<uint8_t> many_entries = ExifOrientationBlock(6, true);
  many_entries[9] = 0xFF;  // 255 entries claimed, one there
  std::vector<uint8_t> far_directory = ExifOrientationBlock(6, false);
  far_directory[4] = 0xF0;  // the directory's offset past the block
  std::vector<uint8_t> long_type = ExifOrientationBlock(6, true);
  long_type[13] = 4;  // a LONG, not a SHORT
  std::vector<uint8_t> two_values = ExifOrientationBlock(6, false);
  two_values[14] = 2;  // a count of 2
  std::vector<uint8_t> no_magic = ExifOrientationBlock(6, true);
  no_magic[3] = 43;
  std::vector<uint8_t> other_tag = ExifOrientationBlock(6, true);
  other_tag[11] = 0x13;  // 0x0113, no orientation
  const struct Case {
    std::string name;
    std::vector<uint8_t> block;
    int orientation;
  } cases[] = {
      {"Motorola", ExifOrientationBlock(8, true), 8},
      {"Intel", ExifOrientationBlock(3, false), 3},
      {"0", ExifOrientationBlock(0, false), 1},
      {"65535", ExifOrientationBlock(65535, true), 1},
      {"cut in the header", ExifOrientationBlock(6, true, 7), 1},
      {"cut before the count", ExifOrientationBlock(6, true, 9), 1},
      {"cut inside the entry", ExifOrientationBlock(6, true, 21), 1},
      {"the entry whole, the rest cut", ExifOrientationBlock(6, true, 22), 6},
      {"more entries claimed than there are", many_entries, 6},
      {"directory past the end", far_directory, 1},
      {"a LONG value", long_type, 1},
      {"two values", two_values, 1},
      {"no TIFF magic", no_magic, 1},
      {"another tag", other_tag, 1},
      {"no block", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExifOrientation(c.block), c.orientation);
  }
}

TEST(ExifOrientation, OnlyAnExifApp1SegmentHoldsABlock) {
  const std::vector<uint8_t> exif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M'};
  EXPECT_EQ(hosts::ExifBlockOfApp1(exif).size(), 2u);
  const std::vector<uint8_t> xmp{'h', 't', 't', 'p', ':', '/', '/'};
  EXPECT_TRUE(hosts::ExifBlockOfApp1(xmp).empty());
  EXPECT_TRUE(hosts::ExifBlockOfApp1(std::vector<uint8_t>{'E', 'x', 'i', 'f'}).empty());
}

}  // namespace
}  // namespace tw::testing
