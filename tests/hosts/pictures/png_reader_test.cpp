// SPDX-License-Identifier: MIT
// Reading PNG files of every kind into pictures, and refusing what is no
// PNG, is cut short or is larger than a scene.
#include "hosts/pictures/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

#include "hosts/pictures/rgba_picture.h"
#include "png_fixture.h"
#include "support/case_names.h"

namespace tw::testing {
namespace {

using hosts::PngRead;
using hosts::ReadPng;
using hosts::Rgba;
using ::tw::testing::PrintTo;

// One kind of PNG and the pixels it must be read as. Expected colours given without an alpha are
// opaque.
struct KindCase {
  const char* name;
  PngRecipe recipe;
  std::vector<Rgba> expected;  // the 3 x 2 picture, row by row
};

// A 16-bit sample whose high byte is v, which is what is kept, as browsers
// keep it; rounding to the nearest 8-bit value would give v + 1 for most v.
uint16_t Wide(int v) {
  // Wide(10) is 2752: its high byte is 10, while 2752 / 257 = 10.7 would round to 11. A reader
  // that rounds therefore fails the 16-bit cases.
  return static_cast<uint16_t>(v * 256 + 0xC0);
}

// Grey below 8 bits is stretched to the full range: 4-bit samples are multiplied by 17, so 8
// becomes 136, and a 1-bit 1 becomes 255. Fully transparent pixels keep their colour, as {1, 1, 1,
// 0} shows. The 16-bit samples of plain 1 have a high byte of 0 and so read as 0.
const KindCase kKinds[] = {
    {"rgb 8 bits",
     {3,
      2,
      PNG_COLOR_TYPE_RGB,
      8,
      false,
      {10, 20, 30, 250, 0, 5, 0, 0, 0, 255, 255, 255, 1, 2, 3, 4, 5, 6},
      {}},
     {{10, 20, 30}, {250, 0, 5}, {0, 0, 0}, {255, 255, 255}, {1, 2, 3}, {4, 5, 6}}},
    {"rgba 8 bits",
     {3,
      2,
      PNG_COLOR_TYPE_RGB_ALPHA,
      8,
      false,
      {10, 20, 30, 255, 1, 1, 1, 0, 7, 8, 9, 128, 0, 0, 0, 255, 9, 9, 9, 0, 200, 100, 50, 1},
      {}},
     {{10, 20, 30, 255},
      {1, 1, 1, 0},
      {7, 8, 9, 128},
      {0, 0, 0, 255},
      {9, 9, 9, 0},
      {200, 100, 50, 1}}},
    {"rgb 16 bits",
     {3,
      2,
      PNG_COLOR_TYPE_RGB,
      16,
      false,
      {Wide(10), Wide(20), Wide(30), 65535, 0, Wide(128), Wide(1), Wide(2), Wide(3), 0, 0, 0,
       Wide(63), Wide(64), Wide(65), Wide(254), Wide(253), Wide(252)},
      {}},
     {{10, 20, 30}, {255, 0, 128}, {1, 2, 3}, {0, 0, 0}, {63, 64, 65}, {254, 253, 252}}},
    {"rgba 16 bits",
     {3,
      2,
      PNG_COLOR_TYPE_RGB_ALPHA,
      16,
      false,
      {Wide(10), Wide(20), Wide(30), 65535, 0, 0, 0, 0, Wide(5),  Wide(6),  Wide(7),  Wide(128),
       0,        0,        0,        65535, 1, 1, 1, 0, Wide(90), Wide(80), Wide(70), 65535},
      {}},
     {{10, 20, 30, 255},
      {0, 0, 0, 0},
      {5, 6, 7, 128},
      {0, 0, 0, 255},
      {0, 0, 0, 0},
      {90, 80, 70, 255}}},
    {"grey 8 bits",
     {3, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 17, 255, 128, 3, 200}, {}},
     {{0, 0, 0}, {17, 17, 17}, {255, 255, 255}, {128, 128, 128}, {3, 3, 3}, {200, 200, 200}}},
    {"grey 4 bits",
     {3, 2, PNG_COLOR_TYPE_GRAY, 4, false, {0, 1, 15, 8, 2, 14}, {}},
     {{0, 0, 0}, {17, 17, 17}, {255, 255, 255}, {136, 136, 136}, {34, 34, 34}, {238, 238, 238}}},
    {"grey 1 bit",
     {3, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0, 1, 1, 1, 0, 0}, {}},
     {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}}},
    {"grey and alpha 16 bits",
     {3,
      2,
      PNG_COLOR_TYPE_GRAY_ALPHA,
      16,
      false,
      {Wide(40), 65535, Wide(40), 0, 65535, 65535, 0, 65535, Wide(9), Wide(100), 0, 0},
      {}},
     {{40, 40, 40, 255},
      {40, 40, 40, 0},
      {255, 255, 255, 255},
      {0, 0, 0, 255},
      {9, 9, 9, 100},
      {0, 0, 0, 0}}},
};

class PngKinds : public ::testing::TestWithParam<KindCase> {};

// Each kind is written plain and interlaced and must give the same pixels. At 3 x 2, Adam7 leaves
// its passes 2, 3 and 5 empty, so the reader must cope with passes that hold no pixels.
TEST_P(PngKinds, ReadAsEightBitRgba) {
  const KindCase& c = GetParam();
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
    PngRecipe recipe = c.recipe;
    recipe.interlaced = interlaced;
    const PngRead read = ReadPng(EncodeTestPng(recipe), 320, 200);
    ASSERT_EQ(read.error, "");
    ASSERT_FALSE(read.picture.indexed);
    ASSERT_EQ(read.picture.width, 3);
    ASSERT_EQ(read.picture.height, 2);
    // Stops the test before the loop below could read past the end of a short pixel buffer.
    ASSERT_EQ(read.picture.pixels.size(), c.expected.size() * 4);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const uint8_t* p = read.picture.pixels.data() + 4 * i;
      EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), c.expected[i]) << "pixel " << i;
    }
  }
}

// Runs the test once for each entry of kKinds, so covering another kind takes only a new entry
// there.
INSTANTIATE_TEST_SUITE_P(AllKinds, PngKinds, ::testing::ValuesIn(kKinds));

// Indices come back one per byte whatever the depth, without the padding that ends a row: 5
// indices of 2 bits fill 10 of 16 bits, 5 of 4 bits fill 20 of 24. The palette must keep its three
// entries, not grow to the 4, 16 or 256 the depth allows. Its last alpha is below 255, so the tRNS
// chunk covers every entry. Depth 4 is the interlaced one.
TEST(PngReader, PalettePicturesKeepTheirIndicesAndTransparency) {
  const std::vector<Rgba> palette = {{1, 2, 3, 255}, {200, 100, 0, 0}, {9, 9, 9, 77}};
  for (const int depth : {2, 4, 8}) {
    SCOPED_TRACE(depth);
    const PngRecipe recipe{5,      3,          PNG_COLOR_TYPE_PALETTE,
                           depth,  depth == 4, {0, 1, 2, 0, 1, 2, 2, 2, 1, 0, 0, 0, 0, 1, 2},
                           palette};
    const PngRead read = ReadPng(EncodeTestPng(recipe), 320, 200);
    ASSERT_EQ(read.error, "");
    EXPECT_TRUE(read.picture.indexed);
    EXPECT_EQ(read.picture.palette, palette);
    EXPECT_EQ(read.picture.pixels,
              (std::vector<uint8_t>{0, 1, 2, 0, 1, 2, 2, 2, 1, 0, 0, 0, 0, 1, 2}));
  }
}

TEST(PngReader, LargerThanTheLimitIsRefusedNamingItsSize) {
  // One picture too wide by a single pixel, one too tall by a single pixel, and one too large both
  // ways.
  for (const auto& [w, h] : {std::pair{321, 1}, std::pair{1, 201}, std::pair{640, 480}}) {
    const PngRecipe recipe{w, h,     PNG_COLOR_TYPE_GRAY,
                           1, false, std::vector<uint16_t>(static_cast<std::size_t>(w * h), 0),
                           {}};
    const PngRead read = ReadPng(EncodeTestPng(recipe), 320, 200);
    EXPECT_EQ(read.error, "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels; at most 320 x 200 are read");
    EXPECT_TRUE(read.picture.pixels.empty());
  }
  // Beyond what any scene is made from, whatever the limits asked for.
  for (const auto& [w, h] : {std::pair{16385, 1}, std::pair{1, 16385}, std::pair{4097, 4096}}) {
    // The third size has much shorter sides but 16,781,312 pixels, 4096 more than 4096 x 4096, so
    // it tests the area. One bit per pixel keeps the encoded files small.
    const PngRecipe recipe{
        w,
        h,
        PNG_COLOR_TYPE_GRAY,
        1,
        false,
        std::vector<uint16_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0),
        {}};
    // Limits of 20000 admit every side used here, so the refusal has to come from the fixed bound
    // and carry its message.
    EXPECT_EQ(ReadPng(EncodeTestPng(recipe), 20000, 20000).error, hosts::PictureSizeRefusal(w, h));
  }
  // Exactly 320 x 200 must still be read: the limits are inclusive.
  const PngRecipe largest{320, 200, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint16_t>(64000, 7),
                          {}};
  EXPECT_EQ(ReadPng(EncodeTestPng(largest), 320, 200).error, "");
}

TEST(PngReader, NoPngAtAll) {
  const std::vector<uint8_t> none;
  // Empty input gets the same answer as foreign bytes. The text below is longer than the 8-byte
  // PNG signature, so it is refused for its content, not for its length.
  EXPECT_EQ(ReadPng(none, 320, 200).error, "not a PNG file");
  const std::string text = "GIF89a and then some more bytes";
  EXPECT_EQ(ReadPng({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 320, 200).error,
            "not a PNG file");
}

// Every cut of a real PNG short of its end is an error, never a picture.
TEST(PngReader, EveryTruncationIsAnError) {
  const PngRecipe recipe = RgbaRecipe(6, 4, std::vector<Rgba>(24, Rgba{1, 2, 3, 255}));
  const std::vector<uint8_t> whole = EncodeTestPng(recipe);
  // The whole file has to be readable first; otherwise the cuts below could fail for some other
  // reason and prove nothing.
  ASSERT_EQ(ReadPng(whole, 320, 200).error, "");
  // The cuts run from no bytes at all to one byte short, through signature, header, pixels and the
  // closing IEND chunk. The last cuts leave all the pixel data intact, so the reader must go on to
  // the end of the file before it reports success.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const PngRead read = ReadPng({whole.data(), size}, 320, 200);
    ASSERT_NE(read.error, "") << "cut at " << size;
    EXPECT_TRUE(read.picture.pixels.empty());
  }
}

TEST(PngReader, DamagedDataIsAnError) {
  std::vector<uint8_t> bytes = EncodeTestPng(RgbaRecipe(6, 4, std::vector<Rgba>(24, Rgba{})));
  bytes[bytes.size() / 2] ^= 0x55;  // inside the image data: its checksum fails
  const PngRead read = ReadPng(bytes, 320, 200);
  // Only the start of the message is checked, since rfind from position 0 can match nowhere else;
  // the words after the prefix are left open and printed on failure.
  EXPECT_EQ(read.error.rfind("damaged PNG: ", 0), 0u) << read.error;
}

}  // namespace
}  // namespace tw::testing
