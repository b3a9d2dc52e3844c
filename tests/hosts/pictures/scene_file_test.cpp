// SPDX-License-Identifier: MIT
// The background image file: the header as the program reads it, and the
// rows read as the program loads them.
#include "hosts/pictures/scene_file.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

// A scene is encoded to bytes, checked part by part against the fixed layout, and decoded again to
// the same palette and pixels. The other tests feed DecodeSceneFile hand-built bytes around the
// two lengths that matter, the 800-byte header and the 64000 pixels after it.
TEST(SceneFile, HeaderCarriesOnlyThePaletteAndRowsFollow) {
  Scene scene;
  for (std::size_t i = 0; i < scene.palette.size(); ++i)
    scene.palette[i] = static_cast<uint8_t>(i % 64);
  for (std::size_t i = 0; i < scene.pixels.size(); ++i)
    scene.pixels[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> bytes = EncodeSceneFile(scene);
  ASSERT_EQ(bytes.size(), 64800u);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(bytes[32 + i], i % 64) << i;
  for (std::size_t i = 0; i < 64000; ++i) ASSERT_EQ(bytes[800 + i], static_cast<uint8_t>(i * 7));
  const SceneRead back = DecodeSceneFile(bytes);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.scene.palette, scene.palette);
  EXPECT_EQ(back.scene.pixels, scene.pixels);
}

TEST(SceneFile, RowsTheFileLacksAreFreeAndBytesPastTheLastRowIgnored) {
  struct Case {
    std::size_t pixel_bytes;
    std::size_t placed;
  };
  // No pixels at all, a file that stops five pixels into row 100, and one with 999 bytes too many.
  for (const Case c : {Case{0, 0}, Case{100 * 320 + 5, 100 * 320 + 5}, Case{64000 + 999, 64000}}) {
    std::vector<uint8_t> bytes(800, 0);
    // The values run from 1 to 200 and are never 0, so a 0 read back can only be a pixel the file
    // did not supply.
    for (std::size_t i = 0; i < c.pixel_bytes; ++i)
      bytes.push_back(static_cast<uint8_t>(1 + i % 200));
    const SceneRead read = DecodeSceneFile(bytes);
    ASSERT_EQ(read.error, "");
    for (std::size_t i = 0; i < 64000; ++i) {
      ASSERT_EQ(read.scene.pixels[i], i < c.placed ? 1 + i % 200 : 0)
          << c.pixel_bytes << " at " << i;
    }
  }
}

TEST(SceneFile, ShorterThanTheHeaderIsNoSceneFile) {
  // One byte short of the limit; the case above with no pixel bytes shows that exactly 800 is
  // accepted.
  const std::vector<uint8_t> bytes(799, 1);
  EXPECT_EQ(DecodeSceneFile(bytes).error,
            "not a background image file: shorter than its 800-byte header");
}

}  // namespace
}  // namespace tw::hosts
