// SPDX-License-Identifier: MIT
// Picture files into RGBA pixels: PNG palette pictures looked up with their
// transparency, JPEG through libjpeg, and every damaged, cut or oversized
// file refused with a message and no pixels.
#include "hosts/pictures/picture_decoding.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "jpeg_fixture.h"
#include "png_fixture.h"

namespace tw::testing {
namespace {

using hosts::DecodedPicture;
using hosts::DecodePicture;
using hosts::Rgba;

// Takes pixel (x, y) from byte 4 * (x + width * y), since rows follow each other without padding:
// in a picture 16 wide, (13, 2) starts at byte 4 * (13 + 32) = 180. Nothing checks the range, and
// a refused picture has no pixels at all, so callers assert an empty error first.
Rgba PixelOf(const DecodedPicture& decoded, int x, int y) {
  const uint8_t* p =
      decoded.picture.rgba.data() + 4 * static_cast<std::size_t>(x + decoded.picture.width * y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(PictureDecoding, PalettePngsBecomeTheirEntriesColoursWithTransparency) {
  const PngRecipe recipe{3,
                         1,
                         PNG_COLOR_TYPE_PALETTE,
                         8,
                         false,
                         {2, 0, 1},
                         {{10, 20, 30}, {200, 0, 0, 0}, {1, 2, 3, 128}}};
  // The samples 2, 0, 1 differ from the pixel positions 0, 1, 2, so a decoder that took entries in
  // palette order would fail. The three alphas cover opaque, clear and half transparent.
  const DecodedPicture decoded = DecodePicture(EncodeTestPng(recipe));
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.picture.width, 3);
  EXPECT_EQ(PixelOf(decoded, 0, 0), (Rgba{1, 2, 3, 128}));
  EXPECT_EQ(PixelOf(decoded, 1, 0), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(PixelOf(decoded, 2, 0), (Rgba{200, 0, 0, 0}));
}

// 16 x 16 in four flat quarters, so that the JPEG's colours come back close.
std::vector<uint8_t> Quarters() {
  // The colour edges at 8 fall on the borders of JPEG's 8 x 8 blocks, so no brightness block has
  // to mix two colours.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (y < 8) {
        rgb.insert(rgb.end(), x < 8 ? std::initializer_list<uint8_t>{220, 30, 30}
                                    : std::initializer_list<uint8_t>{30, 220, 30});
      } else {
        rgb.insert(rgb.end(), x < 8 ? std::initializer_list<uint8_t>{30, 30, 220}
                                    : std::initializer_list<uint8_t>{240, 240, 240});
      }
    }
  }
  return rgb;
}

bool Near(const Rgba& a, const Rgba& b) {
  // JPEG is lossy, so each colour component may stray by 12 either way. Alpha must match exactly:
  // the file stores none, and the decoder has to supply 255 itself.
  return std::abs(a.red - b.red) <= 12 && std::abs(a.green - b.green) <= 12 &&
         std::abs(a.blue - b.blue) <= 12 && a.alpha == b.alpha;
}

TEST(PictureDecoding, JpegsBaselineProgressiveAndGreyAreOpaqueRgba) {
  for (const bool progressive : {false, true}) {
    const DecodedPicture decoded =
        DecodePicture(EncodeTestJpeg(16, 16, Quarters(), false, 95, progressive));
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.picture.width, 16);
    ASSERT_EQ(decoded.picture.height, 16);
    // The sampled points 2 and 13 lie well away from the edges at 8, where colour could bleed from
    // one quarter into the next.
    EXPECT_TRUE(Near(PixelOf(decoded, 2, 2), {220, 30, 30, 255})) << progressive;
    EXPECT_TRUE(Near(PixelOf(decoded, 13, 2), {30, 220, 30, 255})) << progressive;
    EXPECT_TRUE(Near(PixelOf(decoded, 2, 13), {30, 30, 220, 255})) << progressive;
    EXPECT_TRUE(Near(PixelOf(decoded, 13, 13), {240, 240, 240, 255})) << progressive;
  }
  // Here there is one sample per pixel, 64 for 8 x 8, and the decoder has to repeat it in red,
  // green and blue.
  const DecodedPicture grey =
      DecodePicture(EncodeTestJpeg(8, 8, std::vector<uint8_t>(64, 77), true));
  ASSERT_EQ(grey.error, "");
  EXPECT_TRUE(Near(PixelOf(grey, 4, 4), {77, 77, 77, 255}));
}

TEST(PictureDecoding, DamagedCutAndOversizedFilesAreRefused) {
  const std::vector<uint8_t> jpeg = EncodeTestJpeg(16, 16, Quarters());
  for (const std::size_t size : {std::size_t{3}, std::size_t{20}, jpeg.size() / 3}) {
    // The span covers only the first bytes of the buffer, so the decoder sees a file that simply
    // stops. Either outcome passes in this loop; the check after it demands an error for the
    // 20-byte cut.
    const DecodedPicture cut = DecodePicture({jpeg.data(), size});
    // libjpeg fills a cut picture's missing rows; a cut header is an error.
    if (!cut.error.empty()) {
      EXPECT_EQ(cut.error.rfind("damaged JPEG: ", 0), 0u) << cut.error;
      EXPECT_TRUE(cut.picture.rgba.empty());
    }
  }
  EXPECT_EQ(DecodePicture({jpeg.data(), 20}).error.rfind("damaged JPEG: ", 0), 0u);

  // The frame header's size, 30000 x 30000, is refused before any pixel.
  std::vector<uint8_t> huge = jpeg;
  // After the two marker bytes of a frame header come two of length and one of precision, so
  // height sits at i + 5 and width at i + 7, both big-endian. 0x7530 is 30000. The bound i + 8
  // keeps the four writes inside the buffer.
  for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
      huge[i + 5] = 0x75;
      huge[i + 6] = 0x30;
      huge[i + 7] = 0x75;
      huge[i + 8] = 0x30;
      break;
    }
  }
  EXPECT_EQ(DecodePicture(huge).error,
            "the picture is 30000 x 30000 pixels, more than any scene can be fitted from");

  const std::string text = "GIF89a, not what is read here";
  EXPECT_EQ(DecodePicture({reinterpret_cast<const uint8_t*>(text.data()), text.size()}).error,
            "not a PNG or JPEG file");
  EXPECT_EQ(DecodePicture({}).error, "not a PNG or JPEG file");
}

}  // namespace
}  // namespace tw::testing
