// SPDX-License-Identifier: MIT
// Whole runs of the headless runner: the palette and the scene the set-up
// builds from the files, and what the end of the first frame adds.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/replay_runner.h"

namespace tw {
namespace {

using testing::Dump;
using testing::ReplayDir;

// Together 32 leading bytes and 768 bytes of palette, 256 entries of three: the colours are read
// back from offset 32 on, and the picture starts at 800.
constexpr std::size_t kHeaderBytes = 800;
constexpr int kPictureBytes = 10 * 320 + 5;  // ten rows and five pixels

// Since 7 is odd, the values repeat only after 256 bytes, so a palette read from a slightly wrong
// offset shows. Offset 32 gives 227, offset 33 gives 234.
uint8_t FileByte(std::size_t n) {
  return static_cast<uint8_t>((n * 7 + 3) & 0xFF);
}

// Runs from 1 to 199 and is never 0, which sets picture bytes apart from the empty rest of the
// scene. 199 does not divide 320, so neighbouring rows differ as well.
uint8_t PixelByte(int n) {
  return static_cast<uint8_t>(1 + n % 199);
}

std::string Background() {
  std::string bytes;
  for (std::size_t n = 0; n < kHeaderBytes; ++n) bytes.push_back(static_cast<char>(FileByte(n)));
  for (int n = 0; n < kPictureBytes; ++n) bytes.push_back(static_cast<char>(PixelByte(n)));
  return bytes;
}

// The script must write its dump as state.dump. A bad exit status is only recorded here and the
// dump is still read, so callers assert valid() before they use it.
Dump RunAndDump(const ReplayDir& dir, const std::string& script) {
  const testing::ReplayResult result = dir.Run(script);
  EXPECT_EQ(result.status, 0) << result.err;
  return Dump(dir.ReadFile("state.dump"));
}

TEST(SceneRunTest, BackgroundFileGivesPaletteAndPicture) {
  ReplayDir dir;
  dir.WriteFile("picture.raw", Background());
  dir.WriteFile("aa.col", std::string(768, '\x11'));  // must lose to the background's palette
  const Dump dump = RunAndDump(dir, "arg picture.raw\ntype 1\nat 1 dump state.dump\n");
  ASSERT_TRUE(dump.valid());
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      const uint8_t stored = FileByte(static_cast<std::size_t>(32 + 3 * i + c));
      ASSERT_EQ(dump.palette(i, c), stored) << i;
      // The DAC holds the low six bits: the first stored byte, 227, becomes 35.
      ASSERT_EQ(dump.dac(i, c), stored & 63) << i;
    }
  }
  for (int n = 0; n < 64000; ++n) {
    const int x = n % 320, y = n / 320;
    // The file ends early: its last byte, n = 3204, lands at x 4, y 10, and everything from x 5 in
    // that row on must be 0.
    const uint8_t expected = n < kPictureBytes ? PixelByte(n) : 0;
    ASSERT_EQ(dump.scene(x, y), expected) << x << "," << y;
    ASSERT_EQ(dump.display(x, y), expected) << x << "," << y;
  }
}

TEST(SceneRunTest, DefaultRunShowsTheFrameAndAfterOneFrameTheStripsAndGlow) {
  ReplayDir dir;
  const Dump dump = RunAndDump(dir, "type 1\nat 2 dump state.dump\n");
  ASSERT_TRUE(dump.valid());
  EXPECT_EQ(dump.palette(35, 1), 28);
  EXPECT_EQ(dump.dac(255, 0), 63);
  EXPECT_EQ(dump.dac(255, 1), 1);
  EXPECT_EQ(dump.dac(255, 2), 0);
  for (int x = 0; x <= 255; ++x) ASSERT_EQ(dump.scene(x, 1), x);
  for (int x = 1; x <= 255; ++x) ASSERT_EQ(dump.scene(x, 2), x % 5 == 0 ? x : 0) << x;
  // Starts below rows 1 and 2, whose first pixel is 0 and not the frame's 30.
  for (int y = 3; y < 200; ++y) ASSERT_EQ(dump.scene(0, y), 30) << y;
  for (int x = 0; x < 320; ++x) ASSERT_EQ(dump.scene(x, 199), 30) << x;
  for (int y = 0; y < 200; ++y) ASSERT_EQ(dump.scene(319, y), 30) << y;
  EXPECT_EQ(dump.scene(0, 1), 0);
  EXPECT_EQ(dump.scene(0, 2), 0);
}

TEST(SceneRunTest, PaletteFileIsUsedWithoutABackground) {
  ReplayDir dir;
  std::string colours;
  // No header here: entry 0 is the first three bytes, 3, 10 and 17, where the background's palette
  // starts at offset 32.
  for (std::size_t n = 0; n < 768; ++n) colours.push_back(static_cast<char>(FileByte(n)));
  dir.WriteFile("aa.col", colours);
  const Dump dump = RunAndDump(dir, "type 1\nat 1 dump state.dump\n");
  ASSERT_TRUE(dump.valid());
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(dump.palette(i, c), FileByte(static_cast<std::size_t>(3 * i + c))) << i;
  }
}

}  // namespace
}  // namespace tw
