// SPDX-License-Identifier: MIT
// Every sample scene: its source is what tools/draw_sample_scenes.cpp draws,
// the program loads it as its background, the water falls and stays on the
// picture without wearing the walls away, and the scene's script replays to
// the very animated picture docs/sample-scenes.md shows and the still the software
// centres list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/pictures/png_reader.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

// Runs the same three tests for every PNG found in the scenes folder, so adding a picture there
// adds its tests. Each test starts by copying the built raw scene into a scratch directory, where
// the headless runner or the drawing tool then writes its output. That output is compared with the
// scene's own bytes or with the pictures kept in the source tree.
const std::filesystem::path kSources = std::filesystem::path(TRICKLEWORKS_SOURCE_DIR);
const std::filesystem::path kBuilt = std::filesystem::path(TRICKLEWORKS_SCENES_BUILD_DIR);

// A file that cannot be opened gives an empty string and no error, so callers find out from the
// size or from decoding.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kSources / "scenes")) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A decoding error is recorded without stopping the test, and the caller still gets whatever
// picture came back.
hosts::PngPicture Decoded(const std::string& bytes) {
  const hosts::PngRead read =
      hosts::ReadPng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, 320, 200);
  EXPECT_EQ(read.error, "");
  return read.picture;
}

class SampleScene : public ::testing::TestWithParam<std::string> {
 protected:
  // The size is 800 bytes before the pixels plus 320 * 200 = 64000 pixels. A failed ASSERT here
  // keeps the test body from running, so FilePixel can index without checking.
  void SetUp() override {
    scene_ = ReadWhole(kBuilt / (GetParam() + ".raw"));
    ASSERT_EQ(scene_.size(), 64800u) << "the build did not make " << GetParam() << ".raw";
    dir_.WriteFile(GetParam() + ".raw", scene_);
  }

  // Pixels are stored row by row: (319, 199) is at 800 + 319 + 63680 = 64799, the last byte. The
  // cast matters where char is signed, since a value of 200 would otherwise read as -56.
  uint8_t FilePixel(int x, int y) const {
    return static_cast<uint8_t>(scene_[static_cast<std::size_t>(800 + x + 320 * y)]);
  }

  ReplayDir dir_;
  std::string scene_;
};

TEST_P(SampleScene, LoadsRunsAndHoldsItsWater) {
  const ReplayResult run =
      dir_.Run("arg " + GetParam() + ".raw\ntype\nat 1 dump start\nat 600 dump end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Dump start(dir_.ReadFile("start"));
  const Dump end(dir_.ReadFile("end"));
  ASSERT_TRUE(start.valid() && end.valid());
  ASSERT_EQ(end.value("particle_count"), 1001);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(start.scene(x, y), FilePixel(x, y)) << x << "," << y;
      // Below the palette strips every wall is still there.
      if (y > 2 && FilePixel(x, y) != 0) {
        // Only nonzero pixels of the file count as wall; places that were 0 may have changed by
        // now.
        ASSERT_EQ(end.scene(x, y), FilePixel(x, y)) << x << "," << y;
      }
    }
  }
  long fallen = 0;
  // Particles are numbered from 1, so the last index is the count itself.
  for (int i = 1; i <= 1001; ++i) {
    ASSERT_TRUE(end.x(i) >= 0 && end.x(i) < 320 && end.y(i) >= 0 && end.y(i) < 200)
        << "particle " << i << " left the picture";
    // y grows downwards, so a fall adds a positive amount. The mean is an integer division, so
    // reaching 25 takes a total of at least 25025 rows.
    fallen += end.y(i) - start.y(i);
  }
  // They start in rows 10..19; every scene catches them well below.
  EXPECT_GE(fallen / 1001, 25);
}

TEST_P(SampleScene, ScriptReplaysToTheGalleryPicture) {
  const std::string script = ReadWhole(kSources / "scenes" / (GetParam() + ".replay"));
  const ReplayResult run = dir_.Run(script);
  ASSERT_EQ(run.status, 0) << run.err;
  // Any message on the error stream fails the test, even when the run ends with status 0.
  EXPECT_EQ(run.err, "");
  const std::string made = dir_.ReadFile(GetParam() + ".gif");
  ASSERT_FALSE(made.empty()) << "the script wrote no " << GetParam() << ".gif";
  EXPECT_LE(made.size(), 1024u * 1024u);
  const std::string shown = ReadWhole(kSources / "docs" / "scenes" / (GetParam() + ".gif"));
  // The animation must match byte for byte, while the still is compared by its decoded pixels, so
  // a different PNG encoding of the same picture passes.
  EXPECT_TRUE(made == shown) << "docs/scenes/" << GetParam()
                             << ".gif is out of date: run tools/make-scene-pictures.sh";
  // The last picture as a still, the software centres' screenshot.
  const hosts::PngPicture still = Decoded(dir_.ReadFile(GetParam() + ".png"));
  const hosts::PngPicture listed =
      Decoded(ReadWhole(kSources / "docs" / "scenes" / (GetParam() + ".png")));
  EXPECT_TRUE(still.pixels == listed.pixels)
      << "docs/scenes/" << GetParam() << ".png is out of date: run tools/make-scene-pictures.sh";
}

TEST_P(SampleScene, SourceIsWhatTheDrawingProgramDraws) {
  // The tool draws into the scratch directory, so the source pictures stay untouched and can be
  // compared with its output.
  const ReplayResult drawn = dir_.RunTool(TRICKLEWORKS_DRAW_SCENES_PATH, {dir_.path()});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const hosts::PngPicture made = Decoded(dir_.ReadFile(GetParam() + ".png"));
  const hosts::PngPicture source = Decoded(ReadWhole(kSources / "scenes" / (GetParam() + ".png")));
  EXPECT_TRUE(made.pixels == source.pixels)
      << "scenes/" << GetParam() << ".png is not what draw-sample-scenes draws";
}

// The scene's name becomes part of the test's name, and GoogleTest accepts only letters, digits
// and underscores there, so a file name with a hyphen would not work.
INSTANTIATE_TEST_SUITE_P(Scenes, SampleScene, ::testing::ValuesIn(SceneNames()),
                         [](const auto& name) { return name.param; });

}  // namespace
}  // namespace tw::testing
