// SPDX-License-Identifier: MIT
// Picture files into RGBA pixels: PNG palette pictures looked up with their
// transparency, JPEG through libjpeg, and every damaged, cut or oversized
// file refused with a message and no pixels.
#include "hosts/pictures/picture_decoding.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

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

// Each SOS segment's start, in order.
std::vector<std::size_t> ScanStarts(const std::vector<uint8_t>& jpeg) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) starts.push_back(i);
  }
  return starts;
}

// A JPEG cut anywhere, even just before its end marker, is refused as
// browsers refuse it, instead of having its missing part made up.
TEST(PictureDecoding, AJpegCutAnywhereIsRefused) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::vector<uint8_t> jpeg = EncodeTestJpeg(16, 16, Quarters(), false, 95, progressive);
    const std::vector<std::size_t> scans = ScanStarts(jpeg);
    ASSERT_FALSE(scans.empty());
    for (const std::size_t size :
         {std::size_t{3}, std::size_t{20}, scans.front(), scans.front() + 14, scans.back(),
          (scans.front() + jpeg.size()) / 2, jpeg.size() - 2, jpeg.size() - 1}) {
      SCOPED_TRACE(size);
      const DecodedPicture cut = DecodePicture({jpeg.data(), size});
      EXPECT_EQ(cut.error.rfind("damaged JPEG: ", 0), 0u) << cut.error;
      EXPECT_TRUE(cut.picture.rgba.empty());
    }
    EXPECT_EQ(DecodePicture(jpeg).error, "");
  }
}

// A progressive JPEG of one flat colour with its last scan sent again and
// again, `scans` in all: each copy is a few bytes, and each is decoded over
// the whole picture.
std::vector<uint8_t> WithScans(int side, int scans) {
  const std::vector<uint8_t> jpeg = EncodeTestJpeg(
      side, side, std::vector<uint8_t>(3 * static_cast<std::size_t>(side * side), 90), false, 95,
      true);
  const std::vector<std::size_t> starts = ScanStarts(jpeg);
  const std::size_t last = starts.back();
  const std::size_t end = jpeg.size() - 2;  // the end marker
  std::vector<uint8_t> many(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  for (int i = static_cast<int>(starts.size()); i < scans; ++i) {
    many.insert(many.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(last),
                jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  }
  many.insert(many.end(), {0xFF, 0xD9});
  return many;
}

// Scans past what any encoder makes are refused before they are decoded, as
// Chromium refuses them (at 100): a few kilobytes could otherwise keep the
// import busy for minutes.
TEST(PictureDecoding, JpegsOfTooManyScansAreRefused) {
  EXPECT_EQ(DecodePicture(WithScans(16, 99)).error, "");
  for (const int scans : {100, 20000}) {
    EXPECT_EQ(DecodePicture(WithScans(16, scans)).error,
              "the JPEG holds more than 99 scans, more than a picture needs");
  }
  EXPECT_EQ(DecodePicture(WithScans(1024, 100)).error,
            "the JPEG holds more than 99 scans, more than a picture needs");
}

// Both kinds are refused from their headers with one message, before any
// pixel is decoded.
TEST(PictureDecoding, OversizedPicturesOfEitherKindGetTheSameRefusal) {
  for (const auto& [w, h] :
       {std::pair{30000, 30000}, std::pair{16385, 1}, std::pair{1, 16385}, std::pair{4097, 4096}}) {
    const std::string refusal = "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels; a scene is made from at most 16384 on a side and "
                                "16777216 in all";
    EXPECT_EQ(DecodePicture(PngHeaderSaying(w, h)).error, refusal);
    EXPECT_EQ(DecodePicture(JpegHeaderSaying(w, h)).error, refusal);
  }
  EXPECT_EQ(DecodePicture(PngHeaderSaying(16384, 1024)).error.find("the picture is"),
            std::string::npos);
}

TEST(PictureDecoding, WhatIsNeitherKindIsRefused) {
  const std::string text = "GIF89a, not what is read here";
  EXPECT_EQ(DecodePicture({reinterpret_cast<const uint8_t*>(text.data()), text.size()}).error,
            "not a PNG or JPEG file");
  EXPECT_EQ(DecodePicture({}).error, "not a PNG or JPEG file");
}

// What a picture must decode to: its size and some of its pixels, within a
// tolerance (a JPEG's colours come back only close).
struct Sample {
  int x = 0;
  int y = 0;
  Rgba colour;
};

struct BrowserCase {
  std::string name;
  std::vector<uint8_t> file;
  int width = 0;
  int height = 0;
  std::vector<Sample> samples;
  int tolerance = 0;
};

bool Within(const Rgba& a, const Rgba& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// 48 x 32 in six flat blocks of 16 x 16, red green blue over yellow cyan
// magenta: every way of turning or mirroring it puts the blocks elsewhere.
constexpr Rgba kBlockColours[6] = {{250, 0, 0},   {0, 250, 0},   {0, 0, 250},
                                   {250, 250, 0}, {0, 250, 250}, {250, 0, 250}};

std::vector<uint8_t> SixBlocks() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 48; ++x) {
      const Rgba& c = kBlockColours[(y / 16) * 3 + x / 16];
      rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
  }
  return rgb;
}

// The blocks' centres as shown, row by row, each by its number in the
// stored picture (0 red ... 5 magenta), for an Exif orientation 1 to 8:
// as browsers show them (Chromium's createImageBitmap, by default).
BrowserCase Oriented(std::string name, std::vector<uint8_t> file, int orientation) {
  static const std::vector<int> kShown[9] = {{},
                                             {0, 1, 2, 3, 4, 5},
                                             {2, 1, 0, 5, 4, 3},
                                             {5, 4, 3, 2, 1, 0},
                                             {3, 4, 5, 0, 1, 2},
                                             {0, 3, 1, 4, 2, 5},
                                             {3, 0, 4, 1, 5, 2},
                                             {5, 2, 4, 1, 3, 0},
                                             {2, 5, 1, 4, 0, 3}};
  const bool turned = orientation >= 5;
  BrowserCase c{std::move(name), std::move(file), turned ? 32 : 48, turned ? 48 : 32, {}, 12};
  const int across = turned ? 2 : 3;
  for (std::size_t i = 0; i < 6; ++i) {
    const int block = static_cast<int>(i);
    c.samples.push_back({8 + 16 * (block % across), 8 + 16 * (block / across),
                         kBlockColours[kShown[orientation][i]]});
  }
  return c;
}

// Cyan, magenta, yellow, black in two blocks; browsers take every CMYK
// JPEG's samples as Adobe writes them, inverted: red = C * K / 255, rounded
// down, and so on.
BrowserCase Cmyk(std::string name, bool ycck, bool adobe) {
  std::vector<uint8_t> cmyk;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      cmyk.insert(cmyk.end(), x < 16 ? std::initializer_list<uint8_t>{200, 100, 50, 180}
                                     : std::initializer_list<uint8_t>{0, 255, 128, 255});
    }
  }
  return {std::move(name),
          EncodeTestCmykJpeg(32, 16, cmyk, ycck, adobe),
          32,
          16,
          {{8, 8, {141, 70, 35, 255}}, {24, 8, {0, 255, 128, 255}}},
          3};
}

std::vector<BrowserCase> BrowserCases() {
  std::vector<BrowserCase> cases;
  // 16 bits a sample become their high byte, as the browser makes them;
  // transparency by colour key compares all 16 bits first.
  cases.push_back({"16-bit colour",
                   EncodeTestPng({4,
                                  1,
                                  PNG_COLOR_TYPE_RGB,
                                  16,
                                  false,
                                  {0x12FF, 0x1280, 0x127F, 0x00FF, 0xFF00, 0xFFFF, 0x0080, 0x7F80,
                                   0x8080, 0xABCD, 0x0101, 0xFEFF},
                                  {}}),
                   4,
                   1,
                   {{0, 0, {18, 18, 18, 255}},
                    {1, 0, {0, 255, 255, 255}},
                    {2, 0, {0, 127, 128, 255}},
                    {3, 0, {171, 1, 254, 255}}}});
  cases.push_back(
      {"16-bit grey and alpha",
       EncodeTestPng(
           {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0x12FF, 0xFFFF, 0xFEFF, 0x12FF}, {}}),
       2,
       1,
       {{0, 0, {18, 18, 18, 255}}, {1, 0, {254, 254, 254, 18}}}});
  cases.push_back(
      {"16-bit colour key",
       EncodeTestPng({3,
                      1,
                      PNG_COLOR_TYPE_RGB,
                      16,
                      false,
                      {0x12FF, 0x1280, 0x127F, 0x1200, 0x1200, 0x1200, 0x12FF, 0x1280, 0x1270},
                      {}},
                     {{0x12FF, 0x1280, 0x127F}, {}}),
       3,
       1,
       {{0, 0, {18, 18, 18, 0}}, {1, 0, {18, 18, 18, 255}}, {2, 0, {18, 18, 18, 255}}}});
  // An index past the palette shows the palette's last entry, with its
  // transparency.
  const std::vector<Rgba> three{{10, 200, 90, 100}, {50, 170, 91, 101}, {90, 140, 92, 102}};
  cases.push_back(
      {"indices past the palette",
       EncodeTestPng({6, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2, 3, 7, 255}, three}),
       6,
       1,
       {{0, 0, three[0]},
        {1, 0, three[1]},
        {2, 0, three[2]},
        {3, 0, three[2]},
        {4, 0, three[2]},
        {5, 0, three[2]}}});
  cases.push_back({"2-bit indices past the palette",
                   EncodeTestPng({4,
                                  1,
                                  PNG_COLOR_TYPE_PALETTE,
                                  2,
                                  false,
                                  {0, 1, 2, 3},
                                  {{10, 200, 90, 100}, {50, 170, 91}}}),
                   4,
                   1,
                   {{0, 0, {10, 200, 90, 100}},
                    {1, 0, {50, 170, 91, 255}},
                    {2, 0, {50, 170, 91, 255}},
                    {3, 0, {50, 170, 91, 255}}}});
  // Exif orientation, in either byte order, is honoured as browsers do.
  const std::vector<uint8_t> blocks = EncodeTestJpeg(48, 32, SixBlocks());
  for (int orientation = 1; orientation <= 8; ++orientation) {
    cases.push_back(Oriented("JPEG orientation " + std::to_string(orientation),
                             WithExif(blocks, ExifOrientationBlock(orientation, orientation % 2)),
                             orientation));
  }
  cases.push_back(Oriented("JPEG orientation 9, none of the eight",
                           WithExif(blocks, ExifOrientationBlock(9, false)), 1));
  cases.push_back(Oriented("JPEG Exif cut inside its directory",
                           WithExif(blocks, ExifOrientationBlock(6, true, 20)), 1));
  PngRecipe turned{3, 2, PNG_COLOR_TYPE_RGB, 8, false, {}, {}};
  for (int i = 0; i < 6; ++i) {
    const Rgba& c = kBlockColours[i];
    turned.samples.insert(turned.samples.end(), {c.red, c.green, c.blue});
  }
  cases.push_back({"PNG orientation 6",
                   EncodeTestPng(turned, {{}, ExifOrientationBlock(6, true)}),
                   2,
                   3,
                   {{0, 0, kBlockColours[3]},
                    {1, 0, kBlockColours[0]},
                    {0, 1, kBlockColours[4]},
                    {1, 1, kBlockColours[1]},
                    {0, 2, kBlockColours[5]},
                    {1, 2, kBlockColours[2]}}});
  cases.push_back(Cmyk("CMYK with the Adobe marker", false, true));
  cases.push_back(Cmyk("CMYK without it", false, false));
  cases.push_back(Cmyk("YCCK", true, true));
  return cases;
}

// Every kind of picture decodes to what the page's browser makes of it, so
// that a picture imported natively and on the page gives the same scene.
TEST(PictureDecoding, EveryPictureDecodesAsTheBrowserShowsIt) {
  for (const BrowserCase& c : BrowserCases()) {
    SCOPED_TRACE(c.name);
    const DecodedPicture decoded = DecodePicture(c.file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.picture.width, c.width);
    EXPECT_EQ(decoded.picture.height, c.height);
    if (decoded.picture.width != c.width || decoded.picture.height != c.height) continue;
    for (const Sample& sample : c.samples) {
      const Rgba got = PixelOf(decoded, sample.x, sample.y);
      EXPECT_TRUE(Within(got, sample.colour, c.tolerance))
          << "at " << sample.x << ", " << sample.y << ": " << int{got.red} << " " << int{got.green}
          << " " << int{got.blue} << " " << int{got.alpha};
    }
  }
}

}  // namespace
}  // namespace tw::testing
