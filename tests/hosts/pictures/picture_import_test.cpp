// SPDX-License-Identifier: MIT
// Pictures made into scenes from their RGBA pixels: which colours are free
// space (transparency, the most common colour and its tolerance, a named
// colour), which entries the walls take, six-bit reduction, median cut
// beyond 255 colours, and the fitting of large pictures.
#include "hosts/pictures/picture_import.h"

#include <gtest/gtest.h>

#include <set>

#include "hosts/pictures/picture_fit.h"
#include "hosts/pictures/png_reader.h"

namespace tw::hosts {
namespace {

constexpr Rgba kBlue{0, 0, 200};
constexpr Rgba kRed{250, 10, 10};
constexpr Rgba kGreen{20, 240, 20};
constexpr Rgba kClear{250, 10, 10, 0};  // red, but fully transparent

ImportChoices Choices() {
  ImportChoices choices;
  for (std::size_t i = 0; i < choices.base_palette.size(); ++i) {
    choices.base_palette[i] = static_cast<uint8_t>((i * 5) % 64);
  }
  choices.drawing_indices = {28, 255, 70, 1};  // the most important first
  return choices;
}

RgbaPicture Picture(int width, int height, const std::vector<Rgba>& colours) {
  RgbaPicture picture{width, height, {}};
  for (const Rgba& c : colours)
    picture.rgba.insert(picture.rgba.end(), {c.red, c.green, c.blue, c.alpha});
  return picture;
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

// 4 x 3: blue most common, then red, then green.
RgbaPicture ThreeColours() {
  return Picture(4, 3,
                 {kBlue, kRed, kBlue, kGreen,  //
                  kRed, kBlue, kBlue, kRed,    //
                  kBlue, kGreen, kBlue, kBlue});
}

TEST(PictureImport, MostCommonColourIsFreeAndTheOthersWallsAtTheTopLeft) {
  const ImportResult result = ImportPicture(ThreeColours(), Choices());
  ASSERT_EQ(result.error, "");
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
  EXPECT_EQ(result.colours, 3u);
  EXPECT_EQ(result.wall_colours, 2u);
  EXPECT_EQ(result.wall_entries, 2u);
  EXPECT_EQ(result.free_pixels, 64000u - 5u);
}

TEST(PictureImport, TransparentPixelsAloneAreFreeAndEveryOpaqueColourIsAWall) {
  // Blue is the most common colour, yet a wall: the picture has transparency.
  const RgbaPicture picture = Picture(3, 2, {kBlue, kGreen, kClear, kRed, kBlue, kBlue});
  const ImportResult result = ImportPicture(picture, Choices());
  EXPECT_TRUE(result.transparent);
  EXPECT_FALSE(result.free_colour);
  EXPECT_EQ(At(result.scene, 2, 0), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}) {
    EXPECT_NE(At(result.scene, x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(Entry(result.scene, 0), Entry({Choices().base_palette, {}}, 0));
  EXPECT_EQ(result.wall_colours, 3u);

  // A named colour is free space as well; one in no pixel frees nothing.
  ImportChoices choices = Choices();
  choices.free_colour = Six(kGreen);
  const ImportResult green = ImportPicture(picture, choices);
  EXPECT_EQ(At(green.scene, 1, 0), 0);
  EXPECT_EQ(At(green.scene, 2, 0), 0);
  EXPECT_NE(At(green.scene, 0, 0), 0);
  EXPECT_EQ(Entry(green.scene, 0), Six(kGreen));
  EXPECT_EQ(green.free_colour_pixels, 1u);
  choices.free_colour = Colour6{1, 2, 3};
  EXPECT_EQ(ImportPicture(picture, choices).free_colour_pixels, 0u);
}

TEST(PictureImport, HalfTransparentPixelsAreWallsLaidOverBlack) {
  const RgbaPicture picture = Picture(3, 1, {{200, 100, 40, 128}, kClear, {255, 255, 255, 1}});
  const ImportResult result = ImportPicture(picture, Choices());
  EXPECT_TRUE(result.transparent);
  ASSERT_NE(At(result.scene, 0, 0), 0);
  // 200 * 128 / 255 = 100.4, 100 * 128 / 255 = 50.2, 40 * 128 / 255 = 20.1.
  EXPECT_EQ(Entry(result.scene, At(result.scene, 0, 0)), (Colour6{25, 12, 5}));
  ASSERT_NE(At(result.scene, 2, 0), 0);
  EXPECT_EQ(Entry(result.scene, At(result.scene, 2, 0)), (Colour6{0, 0, 0}));
}

// The browser's canvas keeps pixels premultiplied (c * a / 255, rounded) and
// gives them back divided again: flattening that must land on the same
// colour as flattening the file's exact pixel.
TEST(PictureImport, FlatteningUndoesTheCanvasRoundTrip) {
  for (int alpha = 1; alpha < 255; ++alpha) {
    for (int c = 0; c < 256; ++c) {
      const int stored = (2 * c * alpha + 255) / 510;
      const int given = std::min(255, (2 * stored * 255 + alpha) / (2 * alpha));
      RgbaPicture exact{1, 1, {static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(alpha)}};
      RgbaPicture canvas{1, 1, {static_cast<uint8_t>(given), 0, 0, static_cast<uint8_t>(alpha)}};
      FlattenAlpha(exact);
      FlattenAlpha(canvas);
      ASSERT_EQ(exact.rgba, canvas.rgba) << "colour " << c << ", alpha " << alpha;
      ASSERT_EQ(exact.rgba[3], 255);
    }
  }
}

TEST(PictureImport, ColoursWithinTheToleranceOfTheMostCommonAreFree) {
  // Six-bit blue 50; 41 and 59 lie 9 away, 40 and 60 ten.
  const auto blue = [](int six) { return Rgba{0, 0, static_cast<uint8_t>(4 * six)}; };
  const RgbaPicture picture =
      Picture(6, 1, {blue(50), blue(50), blue(41), blue(59), blue(40), blue(60)});
  ImportChoices choices = Choices();
  const ImportResult result = ImportPicture(picture, choices);
  EXPECT_EQ(result.tolerance, 9);
  EXPECT_EQ(std::vector<uint8_t>(result.scene.pixels.begin(), result.scene.pixels.begin() + 4),
            (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_NE(At(result.scene, 4, 0), 0);
  EXPECT_NE(At(result.scene, 5, 0), 0);
  EXPECT_EQ(result.merged_into_free, 2u);
  EXPECT_EQ(result.colours, 5u);

  choices.tolerance = 0;
  const ImportResult exact = ImportPicture(picture, choices);
  EXPECT_EQ(exact.merged_into_free, 0u);
  for (int x = 2; x < 6; ++x) EXPECT_NE(At(exact.scene, x, 0), 0) << x;

  // Each component on its own: red 9 away is free, green 10 away is not.
  const ImportResult apart = ImportPicture(
      Picture(4, 1, {{0, 0, 200}, {0, 0, 200}, {36, 0, 200}, {0, 40, 200}}), Choices());
  EXPECT_EQ(At(apart.scene, 2, 0), 0);
  EXPECT_NE(At(apart.scene, 3, 0), 0);
}

TEST(PictureImport, ColoursAreReducedToSixBitsFirst) {
  // 100 and 103 are both 25 in six bits; 104 is 26.
  const Rgba a{100, 100, 100}, same_as_a{103, 101, 102}, b{104, 100, 100};
  ImportChoices choices = Choices();
  choices.tolerance = 0;
  const ImportResult result =
      ImportPicture(Picture(5, 1, {kBlue, a, same_as_a, b, kBlue}), choices);
  EXPECT_EQ(At(result.scene, 1, 0), At(result.scene, 2, 0));
  EXPECT_NE(At(result.scene, 1, 0), At(result.scene, 3, 0));
  EXPECT_EQ(Entry(result.scene, At(result.scene, 1, 0)), (Colour6{25, 25, 25}));
  EXPECT_EQ(result.wall_colours, 2u);
}

// 320 x 2 pixels: n wall colours first, 12 steps apart, then blue, the most
// common, far from them all.
RgbaPicture ManyColours(int n) {
  std::vector<Rgba> colours(640, Rgba{0, 0, 252});
  for (int i = 0; i < n; ++i) {
    colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(48 * (i % 6)),
                                            static_cast<uint8_t>(48 * (i / 6 % 6)),
                                            static_cast<uint8_t>(24 * (i / 36))};
  }
  return Picture(320, 2, colours);
}

TEST(PictureImport, TheProgramsDrawingEntriesAreTakenOnlyWhenTheOthersAreFull) {
  const ImportChoices choices = Choices();  // 251 entries besides the four
  const auto used_by = [](const ImportResult& result, int n) {
    std::set<uint8_t> used;
    for (int i = 0; i < n; ++i) used.insert(At(result.scene, i % 320, i / 320));
    return used;
  };
  const ImportResult some = ImportPicture(ManyColours(251), choices);
  ASSERT_EQ(some.wall_colours, 251u);
  std::set<uint8_t> used = used_by(some, 251);
  EXPECT_EQ(used.size(), 251u);
  for (const uint8_t drawing : choices.drawing_indices)
    EXPECT_EQ(used.count(drawing), 0u) << int{drawing};
  EXPECT_TRUE(some.drawing_entries_taken.empty());
  EXPECT_EQ(Entry(some.scene, 28), Entry({choices.base_palette, {}}, 28));

  // Two more: the least important drawing entries go first.
  const ImportResult more = ImportPicture(ManyColours(253), choices);
  EXPECT_EQ(used_by(more, 253).size(), 253u);
  EXPECT_EQ(more.drawing_entries_taken, (std::vector<uint8_t>{1, 70}));
  EXPECT_EQ(more.wall_entries, 253u);
}

TEST(PictureImport, MoreThan255ColoursAreMergedByMedianCutOffTheDrawingEntries) {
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
  ImportChoices choices = Choices();
  choices.tolerance = 0;
  const ImportResult result = ImportPicture(Picture(320, 200, colours), choices);
  // The free colour's pixels alone leave the particles no way out, so the
  // colour where they start is free space too.
  ASSERT_TRUE(result.start_colour);
  EXPECT_EQ(result.wall_colours, 4094u);
  EXPECT_EQ(result.wall_entries, 251u);
  EXPECT_TRUE(result.drawing_entries_taken.empty());
  const Colour6 free_colour = Entry(result.scene, 0);
  std::set<uint8_t> used;
  int worst = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Colour6 original = Six(colours[i]);
    const uint8_t index = result.scene.pixels[i];
    used.insert(index);
    if (original == free_colour || original == *result.start_colour) {
      ASSERT_EQ(index, 0) << i;
      continue;
    }
    ASSERT_NE(index, 0) << "a wall became free space at " << i;
    const Colour6 shown = Entry(result.scene, index);
    worst =
        std::max({worst, std::abs(shown.red - original.red), std::abs(shown.green - original.green),
                  std::abs(shown.blue - original.blue)});
  }
  EXPECT_EQ(used.size(), 252u);
  for (const uint8_t drawing : choices.drawing_indices) EXPECT_EQ(used.count(drawing), 0u);
  // 16 steps of 4 per component in 251 boxes: each box about 2 x 2 x 4 steps.
  EXPECT_LE(worst, 8);
}

TEST(PictureImport, FittedSizeKeepsTheAspect) {
  struct Case {
    int width, height, fitted_width, fitted_height;
  };
  for (const Case& c : {Case{320, 200, 320, 200}, Case{10, 7, 10, 7}, Case{1000, 800, 250, 200},
                        Case{640, 200, 320, 100}, Case{321, 10, 320, 10}, Case{10, 1000, 2, 200},
                        Case{16384, 1, 320, 1}, Case{1, 16384, 1, 200}, Case{480, 300, 320, 200}}) {
    const FittedSize size = FittedSizeOf(c.width, c.height);
    EXPECT_EQ(size.width, c.fitted_width) << c.width << " x " << c.height;
    EXPECT_EQ(size.height, c.fitted_height) << c.width << " x " << c.height;
  }
}

TEST(PictureImport, ScalingDownAveragesTheAreaEachPixelCovers) {
  // 480 x 300 into 320 x 200: a new pixel covers one old pixel and half the
  // next. Columns alternate black, white, black ...; rows alike in green.
  std::vector<Rgba> colours;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 480; ++x) {
      colours.push_back({static_cast<uint8_t>(x % 2 == 0 ? 0 : 255),
                         static_cast<uint8_t>(y % 2 == 0 ? 0 : 255), 0});
    }
  }
  RgbaPicture picture = Picture(480, 300, colours);
  const RgbaPicture scaled = ScaledDown(picture, {320, 200});
  ASSERT_EQ(scaled.rgba.size(), 4u * 64000u);
  const auto red = [&](int x, int y) {
    return scaled.rgba[4 * static_cast<std::size_t>(x + 320 * y)];
  };
  const auto green = [&](int x, int y) {
    return scaled.rgba[4 * static_cast<std::size_t>(x + 320 * y) + 1];
  };
  EXPECT_EQ(red(0, 0), 85);    // all of old column 0 (black), half of 1 (white)
  EXPECT_EQ(red(1, 0), 85);    // half of 1, all of 2 (black)
  EXPECT_EQ(red(2, 0), 170);   // all of 3 (white), half of 4
  EXPECT_EQ(green(0, 1), 85);  // rows alike
  EXPECT_EQ(green(0, 2), 170);
  EXPECT_EQ(scaled.rgba[3], 255);

  // Transparent pixels covering at least half a new pixel make it transparent.
  RgbaPicture half = Picture(4, 2, {kRed, kClear, kRed, kRed, kClear, kClear, kClear, kRed});
  const RgbaPicture halved = ScaledDown(half, {2, 1});
  EXPECT_EQ(halved.rgba[3], 0);    // three of four transparent
  EXPECT_EQ(halved.rgba[7], 255);  // one of four
  EXPECT_EQ(halved.rgba[4], kRed.red);
}

TEST(PictureImport, LargePicturesAreFittedOrRefused) {
  // 1000 x 800: a wall in the left half of the top 400 rows, free below.
  std::vector<Rgba> colours;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1000; ++x) colours.push_back(y < 400 && x < 500 ? kRed : kBlue);
  }
  ImportResult fitted = ImportPicture(Picture(1000, 800, colours), Choices());
  ASSERT_EQ(fitted.error, "");
  EXPECT_EQ(fitted.width, 250);
  EXPECT_EQ(fitted.height, 200);
  EXPECT_EQ(fitted.picture_width, 1000);
  EXPECT_EQ(fitted.free_pixels, 64000u - 125u * 100u);
  EXPECT_NE(At(fitted.scene, 124, 99), 0);
  EXPECT_EQ(At(fitted.scene, 125, 99), 0);
  EXPECT_EQ(At(fitted.scene, 124, 100), 0);

  ImportChoices choices = Choices();
  choices.fit = false;
  EXPECT_EQ(ImportPicture(Picture(1000, 800, colours), choices).error,
            "the picture is 1000 x 800 pixels; a scene holds at most 320 x 200");
  EXPECT_NE(ImportPicture(RgbaPicture{0, 5, {}}, Choices()).error, "");
  EXPECT_NE(ImportPicture(RgbaPicture{2, 2, {1, 2, 3}}, Choices()).error, "");
}

}  // namespace
}  // namespace tw::hosts
