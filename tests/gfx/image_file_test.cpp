// SPDX-License-Identifier: MIT
#include "gfx/image_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/services.h"
#include "shell/program_state.h"
#include "stop_status.h"
#include "support/fresh_program.h"
#include "support/replay_runner.h"

namespace tw {
namespace {

using testing::StopStatus;

constexpr uint8_t kUntouched = 0xEE;
constexpr std::size_t kHeaderBytes = 800;
constexpr std::size_t kRowBytes = 320;

// Pixel byte n of the file: never 0 and never kUntouched, and different from
// the header's bytes, so a header byte showing up in the picture is caught.
uint8_t PixelByte(std::size_t n) {
  return static_cast<uint8_t>(1 + n % 199);
}

std::string ImageFile(std::size_t pixel_bytes) {
  std::string bytes(kHeaderBytes, static_cast<char>(0xA5));
  for (std::size_t n = 0; n < pixel_bytes; ++n) bytes.push_back(static_cast<char>(PixelByte(n)));
  return bytes;
}

class ImageFileTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    screen_.fill(kUntouched);
  }

  int Load(const std::string& bytes, int16_t width = 320) {
    dir_.WriteFile("picture.raw", bytes);
    return StopStatus([&] { LoadImageFile(dir_.PathOf("picture.raw"), width, 200, screen_); });
  }

  testing::ReplayDir dir_;
  Screen screen_{};
};

struct LoadCase {
  const char* what;
  std::size_t pixel_bytes;
  int16_t width;
  std::size_t placed_rows;   // whole rows expected, of the given width
  std::size_t partial_tail;  // bytes placed in the row after them
};

TEST_F(ImageFileTest, PlacesTheRowsTheFileHolds) {
  const LoadCase cases[] = {
      {"bare header places nothing", 0, 320, 0, 0},
      {"one row", kRowBytes, 320, 1, 0},
      {"a hundred rows", 100 * kRowBytes, 320, 100, 0},
      {"a whole picture", 64000, 320, 200, 0},
      {"more than a picture", 64000 + 500, 320, 200, 0},
      {"first row cut short", 17, 320, 0, 17},
      {"last row cut short", 5 * kRowBytes + 17, 320, 5, 17},
      {"narrower than a row", 3 * kRowBytes, 100, 3, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.fill(kUntouched);
    ASSERT_EQ(Load(ImageFile(c.pixel_bytes), c.width), testing::kDidNotStop);
    const auto width = static_cast<std::size_t>(c.width);
    for (std::size_t y = 0; y < 200; ++y) {
      for (std::size_t x = 0; x < kRowBytes; ++x) {
        const std::size_t n = x + kRowBytes * y;
        const bool placed =
            x < width && (y < c.placed_rows || (y == c.placed_rows && x < c.partial_tail));
        ASSERT_EQ(screen_[n], placed ? PixelByte(n) : kUntouched) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageFileTest, FileWithoutAWholeHeaderStopsTheProgram) {
  EXPECT_EQ(Load(std::string(799, '\x01')), kStatusShortRead);
  EXPECT_EQ(Load(std::string()), kStatusShortRead);
  EXPECT_EQ(StopStatus([&] { LoadImageFile(dir_.PathOf("absent.raw"), 320, 200, screen_); }),
            ENOENT);
  for (uint8_t value : screen_) ASSERT_EQ(value, kUntouched);
}

struct BitmapCase {
  const char* what;
  int16_t x, y, width, height;
};

// Which bitmap pixel, if any, lands on each screen pixel, from the meaning of
// clipping: bitmap pixel (c, r) goes to (x + c, y + r) when that is on screen.
void ExpectClippedPlacement(const Screen& screen, const BitmapCase& c,
                            const std::vector<uint8_t>& pixels) {
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const int col = sx - c.x;
      const int row = sy - c.y;
      const bool covered = col >= 0 && col < c.width && row >= 0 && row < c.height;
      const uint8_t expected =
          covered ? pixels[static_cast<std::size_t>(col + c.width * row)] : kUntouched;
      ASSERT_EQ(screen[static_cast<std::size_t>(sx + kScreenWidth * sy)], expected)
          << sx << "," << sy;
    }
  }
}

TEST_F(ImageFileTest, PutBitmapClipsToTheScreen) {
  const BitmapCase cases[] = {
      {"inside", 10, 20, 4, 3},
      {"top-left corner", 0, 0, 4, 3},
      {"exactly into the bottom-right corner", 316, 197, 4, 3},
      {"beyond the right edge", 318, 5, 4, 3},
      {"beyond the bottom edge", 5, 198, 4, 3},
      {"negative x", -2, 3, 4, 3},
      {"negative y", 3, -1, 4, 3},
      {"negative x and y", -2, -2, 4, 3},
      {"wider than the screen from the left", -5, 7, 330, 2},
      {"right of the screen", 320, 0, 4, 3},
      {"below the screen", 0, 200, 4, 3},
      {"wholly left of the screen", -4, 0, 4, 3},
      {"wholly above the screen", 0, -3, 4, 3},
      {"empty", 5, 5, 0, 3},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.fill(kUntouched);
    // Exactly width x height bytes, so a read past them shows up under the
    // address sanitizer.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(c.width * c.height));
    for (std::size_t n = 0; n < pixels.size(); ++n) pixels[n] = static_cast<uint8_t>(1 + n % 250);
    PutBitmap(c.x, c.y, screen_, Bitmap{c.width, c.height, pixels.data()});
    ExpectClippedPlacement(screen_, c, pixels);
  }
}

}  // namespace
}  // namespace tw
