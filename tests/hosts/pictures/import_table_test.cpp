// SPDX-License-Identifier: MIT
// trickleworks-scene import of the pictures people bring: each gives a scene
// that plays, with the share of free space, the walls and the program's own
// drawing entries checked in the file it writes.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "gfx/palette.h"
#include "hosts/pictures/png_reader.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/pictures/scene_playability.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "shell/drawing_colours.h"
#include "support/case_names.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

using hosts::Rgba;
using ::tw::testing::PrintTo;

constexpr const char* kTool = TRICKLEWORKS_SCENE_TOOL_PATH;

bool InCircle(int x, int y) {
  return (x - 160) * (x - 160) + (y - 100) * (y - 100) <= 60 * 60;
}

int CirclePixels() {
  int n = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) n += InCircle(x, y) ? 1 : 0;
  }
  return n;
}

// A plasma fractal, as ImageMagick's plasma:fractal makes one: random
// corner colours, then every rectangle's edge and centre points the mean of
// its corners plus a random shift that shrinks with the rectangle's size.
// Smooth shades in every channel, far more colours than the palette holds,
// none of them much more common: like a photo.
class Plasma {
 public:
  explicit Plasma(uint32_t noise_start) : state_(noise_start), set_(320 * 200) {
    pixels_.resize(320 * 200);
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}}) {
      Set(x, y, {Random(256), Random(256), Random(256)});
    }
    Divide(0, 0, 319, 199);
  }

  std::string Png() const { return AsString(EncodeTestPng(RgbaRecipe(320, 200, pixels_))); }

 private:
  int Random(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
  }

  void Set(int x, int y, std::array<int, 3> c) {
    const auto at = static_cast<std::size_t>(x + 320 * y);
    if (set_[at]) return;
    set_[at] = true;
    const auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    pixels_[at] = {clamp(c[0]), clamp(c[1]), clamp(c[2])};
  }

  std::array<int, 3> Mean(std::initializer_list<std::pair<int, int>> points, int shift) {
    std::array<int, 3> sum{};
    for (const auto& [x, y] : points) {
      const Rgba& c = pixels_[static_cast<std::size_t>(x + 320 * y)];
      sum[0] += c.red;
      sum[1] += c.green;
      sum[2] += c.blue;
    }
    const int n = static_cast<int>(points.size());
    for (int& v : sum) v = v / n + (shift > 0 ? Random(2 * shift + 1) - shift : 0);
    return sum;
  }

  void Divide(int x0, int y0, int x1, int y1) {
    if (x1 - x0 < 2 && y1 - y0 < 2) return;
    const int xm = (x0 + x1) / 2;
    const int ym = (y0 + y1) / 2;
    const int shift = (x1 - x0 + y1 - y0) / 3;
    Set(xm, y0, Mean({{x0, y0}, {x1, y0}}, shift));
    Set(xm, y1, Mean({{x0, y1}, {x1, y1}}, shift));
    Set(x0, ym, Mean({{x0, y0}, {x0, y1}}, shift));
    Set(x1, ym, Mean({{x1, y0}, {x1, y1}}, shift));
    Set(xm, ym, Mean({{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}, shift));
    Divide(x0, y0, xm, ym);
    Divide(xm, y0, x1, ym);
    Divide(x0, ym, xm, y1);
    Divide(xm, ym, x1, y1);
  }

  uint32_t state_;
  std::vector<bool> set_;
  std::vector<Rgba> pixels_;
};

// A red circle on a transparent ground, a white square beside it, as a
// palette PNG whose entries sit on the program's drawing entries: 28 the
// transparent ground, 30 the red, 20 the white.
std::string PaletteCircle() {
  PngRecipe recipe{320, 200, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {}};
  recipe.palette.assign(31, Rgba{0, 0, 0});
  recipe.palette[28] = {0, 0, 0, 0};
  recipe.palette[30] = {255, 0, 0};
  recipe.palette[20] = {255, 255, 255};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool square = x >= 10 && x < 30 && y >= 150 && y < 170;
      recipe.samples.push_back(InCircle(x, y) ? 30 : square ? 20 : 28);
    }
  }
  return AsString(EncodeTestPng(recipe));
}

// The same circle in RGBA, its edge half transparent over two pixels.
std::string ColourCircle() {
  std::vector<Rgba> colours;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double edge = std::hypot(x - 160, y - 100) - 60;
      const auto alpha = static_cast<uint8_t>(edge <= 0   ? 255
                                              : edge >= 2 ? 0
                                                          : std::lround(255 * (2 - edge) / 2));
      colours.push_back({230, 20, 20, alpha});
    }
  }
  return AsString(EncodeTestPng(RgbaRecipe(320, 200, colours)));
}

int ColourCircleFree() {
  int n = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) n += std::hypot(x - 160, y - 100) - 60 >= 2 ? 1 : 0;
  }
  return n;
}

// A dark sky in the top 80 rows with an orange shelf in it, white ground
// below (the most common colour): the sky is meant to be the free space.
std::string SkyAndGround() {
  std::vector<Rgba> colours;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool shelf = y >= 50 && y < 60 && x >= 40 && x < 280;
      colours.push_back(y >= 80 ? Rgba{255, 255, 255}
                        : shelf ? Rgba{255, 128, 0}
                                : Rgba{32, 48, 64});
    }
  }
  return AsString(EncodeTestPng(RgbaRecipe(320, 200, colours)));
}

// 1000 x 800, grey, with a blue block in its top left 500 x 400.
std::string Large() {
  std::vector<uint16_t> samples;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1000; ++x) {
      const bool block = x < 500 && y < 400;
      samples.insert(samples.end(), {static_cast<uint16_t>(block ? 20 : 150),
                                     static_cast<uint16_t>(block ? 40 : 150),
                                     static_cast<uint16_t>(block ? 220 : 150)});
    }
  }
  return AsString(EncodeTestPng({1000, 800, PNG_COLOR_TYPE_RGB, 8, false, samples, {}}));
}

// A JPEG: light ground with a dark bar (columns 40..279, rows 140..159).
std::string Jpeg() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool bar = x >= 40 && x < 280 && y >= 140 && y < 160;
      rgb.insert(rgb.end(), bar ? std::initializer_list<uint8_t>{60, 30, 10}
                                : std::initializer_list<uint8_t>{200, 210, 230});
    }
  }
  return AsString(EncodeTestJpeg(320, 200, rgb, false, 90));
}

struct ImportCase {
  const char* name;
  std::function<std::string()> picture;
  std::vector<std::string> options;
  int free_least;  // free pixels of the scene, within these bounds
  int free_most;
  const char* report;  // a part of the report
  std::vector<std::pair<int, int>> walls;
  std::vector<std::pair<int, int>> free;
};

const ImportCase kImports[] = {
    {"photo-like plasma 1",
     [] { return Plasma(1).Png(); },
     {},
     64000 / 5,
     64000,
     "merged by median cut into 239 entries",
     {},
     {}},
    {"photo-like plasma 2",
     [] { return Plasma(2).Png(); },
     {},
     64000 / 5,
     64000,
     "merged by median cut into 239 entries",
     {},
     {}},
    {"photo-like plasma 3",
     [] { return Plasma(3).Png(); },
     {},
     64000 / 5,
     64000,
     "merged by median cut into 239 entries",
     {},
     {}},
    {"transparent palette png",
     PaletteCircle,
     {},
     64000 - CirclePixels() - 400,
     64000 - CirclePixels() - 400,
     "free space is the transparent pixels; 2 wall colours",
     {{160, 100}, {101, 100}, {20, 160}},
     {{99, 100}, {5, 5}, {115, 15}}},
    {"transparent colour png",
     ColourCircle,
     {},
     ColourCircleFree(),
     ColourCircleFree(),
     "free space is the transparent pixels;",
     {{160, 100}, {220, 100}},
     {{222, 100}, {5, 5}}},
    {"named free colour",
     SkyAndGround,
     {"--free", "#203040"},
     320 * 80 - 2400,
     320 * 80 - 2400,
     "free space is #203041;",
     {{5, 100}, {100, 55}},
     {{5, 30}, {300, 55}}},
    {"large picture",
     Large,
     {},
     64000 - 125 * 100,
     64000 - 125 * 100,
     "a 1000 x 800 picture, fitted into 250 x 200 by area averaging",
     {{0, 0}, {124, 99}},
     {{125, 99}, {124, 100}, {249, 199}, {300, 10}}},
    {"jpeg",
     Jpeg,
     {},
     64000 - 4800 - 600,
     64000 - 4800 + 600,
     "a 320 x 200 picture",
     {{41, 141}, {278, 158}, {160, 150}},
     {{5, 5}, {160, 130}, {160, 170}, {115, 15}}},
};

class Import : public ::testing::TestWithParam<ImportCase> {};

TEST_P(Import, GivesASceneThatPlays) {
  const ImportCase& c = GetParam();
  ReplayDir dir;
  dir.WriteFile("picture", c.picture());
  std::vector<std::string> args = {"import", "picture", "scene.raw"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ReplayResult run = dir.RunTool(kTool, args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "a warning";
  EXPECT_NE(run.out.find(c.report), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;

  const std::string file = dir.ReadFile("scene.raw");
  const hosts::SceneRead read =
      hosts::DecodeSceneFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  ASSERT_EQ(read.error, "");
  const hosts::Scene& scene = read.scene;
  const auto free = static_cast<int>(hosts::FreePixelsOf(scene));
  EXPECT_GE(free, c.free_least);
  EXPECT_LE(free, c.free_most);
  EXPECT_NE(run.out.find(std::to_string(free) + " of 64000 pixels free"), std::string::npos)
      << run.out;
  EXPECT_FALSE(hosts::SeedingBlockWalledIn(scene));
  for (const auto& [x, y] : c.walls) {
    EXPECT_NE(scene.pixels[static_cast<std::size_t>(x + 320 * y)], 0)
        << "no wall at " << x << "," << y;
  }
  for (const auto& [x, y] : c.free) {
    EXPECT_EQ(scene.pixels[static_cast<std::size_t>(x + 320 * y)], 0)
        << "a wall at " << x << "," << y;
  }

  // The program's drawing entries hold no picture colour and keep their own.
  BuildDefaultPalette();
  const std::set<uint8_t> used(scene.pixels.begin(), scene.pixels.end());
  for (const uint8_t entry : DrawingColourIndices()) {
    EXPECT_EQ(used.count(entry), 0u) << "the picture took entry " << int{entry};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(scene.palette[3 * entry + k], palette_state.palette[3 * entry + k]) << int{entry};
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Import, ::testing::ValuesIn(kImports), NameFromCase());

// ImageMagick's plasma, a random photo-like picture, at the default
// tolerance: for every picture at least a fifth free and the start open.
TEST(ImportTable, PlasmaPicturesPlayAtTheDefaultTolerance) {
  ReplayDir dir;
  for (const int noise : {1, 2, 3, 4, 5, 6, 7, 8}) {
    const std::string name = "plasma" + std::to_string(noise) + ".png";
    const ReplayResult made = dir.RunTool(
        "/bin/sh",
        {"-c", "convert -seed " + std::to_string(noise) + " -size 320x200 plasma:fractal " + name});
    ASSERT_EQ(made.status, 0) << "ImageMagick's convert: " << made.err;
    const ReplayResult run = dir.RunTool(kTool, {"import", name, "scene.raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "plasma " << noise;
    const std::string file = dir.ReadFile("scene.raw");
    const hosts::SceneRead read =
        hosts::DecodeSceneFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    EXPECT_GE(hosts::FreePixelsOf(read.scene), 64000u / 5) << "plasma " << noise;
    EXPECT_FALSE(hosts::SeedingBlockWalledIn(read.scene)) << "plasma " << noise;
  }
}

// Little free space or a walled-in start: the scene is still written, and
// standard error names the options that help.
TEST(ImportTable, WarnsWhenTheSceneMayNotPlay) {
  ReplayDir dir;
  // Free space only in the bottom rows 190..199, under a solid grey.
  std::vector<Rgba> colours;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) colours.push_back(y < 190 ? Rgba{90, 90, 90} : Rgba{0, 0, 0});
  }
  dir.WriteFile("walled.png", AsString(EncodeTestPng(RgbaRecipe(320, 200, colours))));
  const ReplayResult run =
      dir.RunTool(kTool, {"import", "walled.png", "scene.raw", "--free", "#000000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "trickleworks-scene: warning: only 5.0 % of the scene is free space; raise --tolerance "
            "(now 9) or name the free colour with --free #rrggbb\n"
            "trickleworks-scene: warning: the particles start walled in (columns 100-129, rows "
            "10-19); raise --tolerance (now 9) or name the free colour with --free #rrggbb\n");
  EXPECT_EQ(dir.ReadFile("scene.raw").size(), 64800u);

  // A transparent picture: the fix is a colour named as free space too.
  for (auto& c : colours) c.alpha = c.red == 0 ? 0 : 255;
  dir.WriteFile("clear.png", AsString(EncodeTestPng(RgbaRecipe(320, 200, colours))));
  const ReplayResult clear = dir.RunTool(kTool, {"import", "clear.png", "clear.raw"});
  EXPECT_EQ(clear.status, 0);
  EXPECT_NE(clear.err.find("only 5.0 % of the scene is free space; name a colour to be free space "
                           "as well with --free #rrggbb\n"),
            std::string::npos)
      << clear.err;
}

}  // namespace
}  // namespace tw::testing
