// Pictures made into scenes: which colour is free space, which entries the
// walls take, six-bit reduction, median cut beyond 255 colours, and palette
// pictures keeping their indices.
#include "hosts/pictures/picture_import.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>

#include "png_fixture.h"

namespace tw::hosts {
namespace {

using testing::EncodeTestPng;
using testing::PngRecipe;
using testing::RgbaPicture;

constexpr Rgba kBlue{0, 0, 200};
constexpr Rgba kRed{250, 10, 10};
constexpr Rgba kGreen{20, 240, 20};
constexpr Rgba kClear{250, 10, 10, 0};  // red, but fully transparent

ImportChoices Choices() {
  ImportChoices choices;
  for (std::size_t i = 0; i < choices.base_palette.size(); ++i) {
    choices.base_palette[i] = static_cast<uint8_t>((i * 5) % 64);
  }
  choices.drawing_indices = {1, 28, 70, 255};
  return choices;
}

Colour6 Entry(const Scene& scene, std::size_t index) {
  return {scene.palette[3 * index], scene.palette[3 * index + 1], scene.palette[3 * index + 2]};
}

Colour6 Six(const Rgba& c) {
  return {ReduceComponent(c.red), ReduceComponent(c.green), ReduceComponent(c.blue)};
}

uint8_t At(const Scene& scene, int x, int y) {
  return scene.pixels[static_cast<std::size_t>(x + 320 * y)];
}

PngPicture Read(const PngRecipe& recipe) {
  const PngRead read = ReadPng(EncodeTestPng(recipe), 320, 200);
  EXPECT_EQ(read.error, "");
  return read.picture;
}

// 4 x 3: blue most common, then red, then green.
PngPicture ThreeColours() {
  return Read(RgbaPicture(4, 3,
                          {kBlue, kRed, kBlue, kGreen,  //
                           kRed, kBlue, kBlue, kRed,    //
                           kBlue, kGreen, kBlue, kBlue}));
}

TEST(PictureImport, MostCommonColourIsFreeAndTheOthersWallsAtTheTopLeft) {
  const ImportResult result = ImportPicture(ThreeColours(), Choices());
  // Entry 1 is one the program draws in, so the walls take 2 and 3, by pixels.
  const uint8_t expected[3][4] = {{0, 2, 0, 3}, {2, 0, 0, 2}, {0, 3, 0, 0}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(At(result.scene, x, y), x < 4 && y < 3 ? expected[y][x] : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(Entry(result.scene, 0), Six(kBlue));
  EXPECT_EQ(Entry(result.scene, 2), Six(kRed));
  EXPECT_EQ(Entry(result.scene, 3), Six(kGreen));
  const ScenePalette base = Choices().base_palette;
  for (std::size_t i = 3 * 4; i < 768; ++i) ASSERT_EQ(result.scene.palette[i], base[i]) << i;
  EXPECT_EQ(result.scene.palette[3], base[3]);  // entry 1 untaken
  EXPECT_EQ(result.wall_colours, 2u);
  EXPECT_EQ(result.merged, 0u);
}

TEST(PictureImport, NamedFreeColourAndTransparentPixelsAreFree) {
  ImportChoices choices = Choices();
  choices.free_colour = Six(kGreen);
  const PngPicture picture = Read(RgbaPicture(3, 2, {kBlue, kGreen, kClear, kRed, kBlue, kBlue}));
  const ImportResult result = ImportPicture(picture, choices);
  EXPECT_TRUE(result.free_colour_seen);
  EXPECT_EQ(Entry(result.scene, 0), Six(kGreen));
  EXPECT_EQ(At(result.scene, 1, 0), 0);  // green
  EXPECT_EQ(At(result.scene, 2, 0), 0);  // transparent red
  EXPECT_EQ(At(result.scene, 0, 0), 2);  // blue, most pixels, is a wall now
  EXPECT_EQ(At(result.scene, 0, 1), 3);  // opaque red
  EXPECT_EQ(result.wall_colours, 2u);

  choices.free_colour = Colour6{1, 2, 3};  // in no pixel
  EXPECT_FALSE(ImportPicture(picture, choices).free_colour_seen);
}

TEST(PictureImport, ColoursAreReducedToSixBitsFirst) {
  // 100 and 103 are both 25 in six bits; 104 is 26.
  const Rgba a{100, 100, 100}, same_as_a{103, 101, 102}, b{104, 100, 100};
  const PngPicture picture = Read(RgbaPicture(5, 1, {kBlue, a, same_as_a, b, kBlue}));
  const ImportResult result = ImportPicture(picture, Choices());
  EXPECT_EQ(At(result.scene, 1, 0), At(result.scene, 2, 0));
  EXPECT_NE(At(result.scene, 1, 0), At(result.scene, 3, 0));
  EXPECT_EQ(Entry(result.scene, At(result.scene, 1, 0)), (Colour6{25, 25, 25}));
  EXPECT_EQ(result.wall_colours, 2u);
}

// 320 x 2 pixels: n wall colours first, then blue, the most common.
PngPicture ManyColours(int n) {
  std::vector<Rgba> colours(640, kBlue);
  for (int i = 0; i < n; ++i) {
    colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(4 * (i % 64)),
                                            static_cast<uint8_t>(4 * (i / 64)), 0};
  }
  return Read(RgbaPicture(320, 2, colours));
}

TEST(PictureImport, TheProgramsDrawingEntriesAreTakenLast) {
  const ImportChoices choices = Choices();
  const ImportResult some = ImportPicture(ManyColours(251), choices);
  std::set<uint8_t> used;
  for (int i = 0; i < 251; ++i) used.insert(At(some.scene, i % 320, i / 320));
  EXPECT_EQ(used.size(), 251u);
  for (const uint8_t drawing : choices.drawing_indices)
    EXPECT_EQ(used.count(drawing), 0u) << int{drawing};
  EXPECT_EQ(Entry(some.scene, 28), Entry({choices.base_palette, {}}, 28));

  const ImportResult all = ImportPicture(ManyColours(255), choices);
  used.clear();
  for (int i = 0; i < 255; ++i) used.insert(At(all.scene, i % 320, i / 320));
  EXPECT_EQ(used.size(), 255u);
  EXPECT_EQ(used.count(0), 0u);
  EXPECT_EQ(all.merged, 0u);
}

TEST(PictureImport, MoreThan255ColoursAreMergedByMedianCut) {
  // 320 x 200 of 4096 six-bit colours, all walls but the most common.
  std::vector<Rgba> colours;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int n = (x + 320 * y) % 4096;
      colours.push_back({static_cast<uint8_t>(4 * (n % 16) * 4),
                         static_cast<uint8_t>(4 * (n / 16 % 16) * 4),
                         static_cast<uint8_t>(4 * (n / 256) * 4)});
    }
  }
  const PngPicture picture = Read(RgbaPicture(320, 200, colours));
  const ImportResult result = ImportPicture(picture, Choices());
  EXPECT_EQ(result.wall_colours, 4095u);
  EXPECT_EQ(result.merged, 4095u - 255u);
  const Colour6 free_colour = Entry(result.scene, 0);
  std::set<uint8_t> used;
  int worst = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Colour6 original = Six(colours[i]);
    const uint8_t index = result.scene.pixels[i];
    used.insert(index);
    if (original == free_colour) {
      ASSERT_EQ(index, 0) << i;
      continue;
    }
    ASSERT_NE(index, 0) << "a wall became free space at " << i;
    const Colour6 shown = Entry(result.scene, index);
    worst =
        std::max({worst, std::abs(shown.red - original.red), std::abs(shown.green - original.green),
                  std::abs(shown.blue - original.blue)});
  }
  EXPECT_EQ(used.size(), 256u);
  // 16 steps of 4 per component in 255 boxes: each box about 2 x 2 x 4 steps.
  EXPECT_LE(worst, 8);
}

PngRecipe PalettePicture(std::vector<uint16_t> indices, std::vector<Rgba> palette) {
  return {static_cast<int>(indices.size()),
          1,
          PNG_COLOR_TYPE_PALETTE,
          8,
          false,
          std::move(indices),
          std::move(palette)};
}

TEST(PictureImport, PalettePicturesKeepTheirIndices) {
  const std::vector<Rgba> palette = {{0, 0, 0}, kRed, kBlue, kGreen, {0, 0, 0}};
  const ImportResult result =
      ImportPicture(Read(PalettePicture({0, 0, 0, 1, 4, 3, 0, 4}, palette)), Choices());
  EXPECT_EQ(std::vector<uint8_t>(result.scene.pixels.begin(), result.scene.pixels.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 1, 4, 3, 0, 4}));
  // Entry 4 is black like entry 0, and stays a wall of its own.
  for (std::size_t i = 0; i < palette.size(); ++i)
    EXPECT_EQ(Entry(result.scene, i), Six(palette[i]));
  const ScenePalette base = Choices().base_palette;
  for (std::size_t i = 3 * palette.size(); i < 768; ++i)
    ASSERT_EQ(result.scene.palette[i], base[i]);
  EXPECT_EQ(result.wall_colours, 3u);
}

TEST(PictureImport, PaletteEntryOfMostPixelsTradesPlacesWithEntryZero) {
  const std::vector<Rgba> palette = {kRed, kGreen, kBlue};
  const ImportResult result =
      ImportPicture(Read(PalettePicture({2, 0, 2, 1, 2, 0}, palette)), Choices());
  EXPECT_EQ(std::vector<uint8_t>(result.scene.pixels.begin(), result.scene.pixels.begin() + 6),
            (std::vector<uint8_t>{0, 2, 0, 1, 0, 2}));
  EXPECT_EQ(Entry(result.scene, 0), Six(kBlue));
  EXPECT_EQ(Entry(result.scene, 1), Six(kGreen));
  EXPECT_EQ(Entry(result.scene, 2), Six(kRed));
}

TEST(PictureImport, TransparentOrNamedPaletteEntriesAreFree) {
  const std::vector<Rgba> palette = {kRed, {1, 2, 3, 0}, kBlue, kGreen};
  ImportChoices choices = Choices();
  choices.free_colour = Six(kGreen);
  const ImportResult result =
      ImportPicture(Read(PalettePicture({0, 1, 2, 3, 3, 0}, palette)), choices);
  // Entry 0's red moves into entry 1, the lowest one set free.
  EXPECT_EQ(std::vector<uint8_t>(result.scene.pixels.begin(), result.scene.pixels.begin() + 6),
            (std::vector<uint8_t>{1, 0, 2, 0, 0, 1}));
  EXPECT_EQ(Entry(result.scene, 0), Six(kGreen));
  EXPECT_EQ(Entry(result.scene, 1), Six(kRed));
  EXPECT_TRUE(result.free_colour_seen);
}

}  // namespace
}  // namespace tw::hosts
