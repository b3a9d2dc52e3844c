// SPDX-License-Identifier: MIT
// The GIF encoder, read back by giflib: every picture as composed by a
// viewer, the rectangles and colour tables it stores, pixel doubling, and the
// delays' carried rounding.
#include "hosts/pictures/gif_writer.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "gif_frames.h"
#include "gtest/gtest.h"
#include "hosts/common/colour_widening.h"
#include "hosts/web/page_capture.h"

namespace tw::hosts {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

constexpr std::size_t At(int x, int y) {
  return static_cast<std::size_t>(y * kWidth + x);
}

struct Picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight);
  std::vector<uint8_t> registers = std::vector<uint8_t>(768);
};

// What a viewer must show for the picture, scaled.
std::vector<uint8_t> Expected(const Picture& picture, int scale) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kHeight * scale; ++y) {
    for (int x = 0; x < kWidth * scale; ++x) {
      const uint8_t index = picture.pixels[At(x / scale, y / scale)];
      for (int c = 0; c < 3; ++c)
        rgb.push_back(WidenComponent(picture.registers[3u * index + static_cast<std::size_t>(c)]));
    }
  }
  return rgb;
}

std::vector<Picture> Sequence() {
  std::mt19937 random(7);
  Picture noise;
  for (uint8_t& pixel : noise.pixels) pixel = static_cast<uint8_t>(random() % 200);
  for (int y = 20; y < 30; ++y) {
    for (int x = 10; x < 20; ++x) noise.pixels[At(x, y)] = 250;  // entry 250 only here
  }
  for (uint8_t& component : noise.registers) component = static_cast<uint8_t>(random() & 0x3F);
  std::vector<Picture> pictures{noise};
  Picture one_pixel = noise;
  one_pixel.pixels[At(100, 50)] ^= 0x55;
  pictures.push_back(one_pixel);
  pictures.push_back(one_pixel);  // nothing changed
  Picture recoloured = one_pixel;
  recoloured.registers[3 * 250 + 1] ^= 0x20;  // entry 250's green: its pixels look different
  pictures.push_back(recoloured);
  pictures.push_back(one_pixel);  // back to the first picture's colours
  Picture corner = one_pixel;
  corner.pixels[At(319, 199)] ^= 1;
  corner.pixels[0] ^= 1;
  corner.registers[3 * 200] =
      static_cast<uint8_t>(corner.registers[3 * 200] | 0xC0);  // high bits dropped
  pictures.push_back(corner);
  return pictures;
}

TEST(GifWriter, EveryPictureShowsAsGivenAndStoresOnlyWhatChanged) {
  const std::vector<Picture> pictures = Sequence();
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    GifWriter writer(kWidth, kHeight, scale);
    for (const Picture& picture : pictures) writer.AddPicture(picture.pixels, picture.registers, 3);
    const std::vector<uint8_t> file = writer.Finish();
    const testing::GifShown shown = testing::DecodeGif(file);
    ASSERT_EQ(shown.error, "");
    EXPECT_EQ(shown.width, kWidth * scale);
    EXPECT_EQ(shown.height, kHeight * scale);
    EXPECT_EQ(shown.loops, 0);  // for ever
    ASSERT_EQ(shown.pictures.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(shown.pictures[i].rgb == Expected(pictures[i], scale));
      EXPECT_EQ(shown.pictures[i].delay, 3);
    }
    struct Stored {
      int left, top, width, height;
      bool own_colours;
    } stored[] = {{0, 0, 320, 200, false}, {100, 50, 1, 1, false},  {0, 0, 1, 1, false},
                  {10, 20, 10, 10, false}, {10, 20, 10, 10, false}, {0, 0, 320, 200, false}};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      SCOPED_TRACE(i);
      const testing::GifPictureShown& picture = shown.pictures[i];
      EXPECT_EQ(picture.own_colours, stored[i].own_colours);
      EXPECT_EQ(picture.left, stored[i].left * scale);
      EXPECT_EQ(picture.top, stored[i].top * scale);
      EXPECT_EQ(picture.width, stored[i].width * scale);
      EXPECT_EQ(picture.height, stored[i].height * scale);
    }
  }
}

// Pictures that show every entry, each in a colour of its own: the shared
// table has no spare entry, so a picture whose colours changed brings a table
// of its own, and one back in the first picture's colours needs none.
TEST(GifWriter, ColoursThatDoNotFitTheSharedTableComeWithThePicture) {
  Picture every_entry;
  for (std::size_t i = 0; i < every_entry.pixels.size(); ++i)
    every_entry.pixels[i] = static_cast<uint8_t>(i % 256);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    every_entry.registers[3 * entry] = static_cast<uint8_t>(entry & 0x3F);
    every_entry.registers[3 * entry + 1] = static_cast<uint8_t>(entry >> 6);
  }
  Picture recoloured = every_entry;
  recoloured.registers[3 * 255 + 2] = 0x3F;
  Picture one_moved = recoloured;
  one_moved.pixels[At(5, 5)] = 7;
  const std::vector<Picture> pictures{every_entry, recoloured, one_moved, every_entry};
  const bool own_colours[] = {false, true, true, false};
  GifWriter writer(kWidth, kHeight);
  for (const Picture& picture : pictures) writer.AddPicture(picture.pixels, picture.registers, 2);
  const testing::GifShown shown = testing::DecodeGif(writer.Finish());
  ASSERT_EQ(shown.error, "");
  ASSERT_EQ(shown.pictures.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shown.pictures[i].rgb == Expected(pictures[i], 1));
    EXPECT_EQ(shown.pictures[i].own_colours, own_colours[i]);
  }
}

// Entries that change colour move to spare entries of the shared table, and
// the glow's one entry (a pixel at each end of the picture) costs no table
// and little image: a settled scene keeps its pictures small.
TEST(GifWriter, AnEntryThatChangesColourMovesToASpareEntry) {
  Picture scene;
  for (std::size_t i = 0; i < scene.pixels.size(); ++i)
    scene.pixels[i] = static_cast<uint8_t>(i / 5000);  // 13 entries in bands
  scene.pixels[At(0, 0)] = 255;
  scene.pixels[At(319, 199)] = 255;
  for (std::size_t i = 0; i < 768; ++i) scene.registers[i] = static_cast<uint8_t>(i % 61);
  GifWriter writer(kWidth, kHeight);
  std::vector<Picture> pictures;
  for (int level = 0; level < 60; ++level) {
    Picture glowing = scene;
    glowing.registers[3 * 255] = static_cast<uint8_t>(level % 21 * 3);  // back and forth
    pictures.push_back(glowing);
    writer.AddPicture(glowing.pixels, glowing.registers, 2);
  }
  const std::vector<uint8_t> file = writer.Finish();
  const testing::GifShown shown = testing::DecodeGif(file);
  ASSERT_EQ(shown.error, "");
  ASSERT_EQ(shown.pictures.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shown.pictures[i].rgb == Expected(pictures[i], 1));
    EXPECT_FALSE(shown.pictures[i].own_colours);
  }
  // Each later picture: the whole screen, nearly all of it transparent, in
  // less than a colour table's 768 bytes.
  EXPECT_LT(file.size(), 60u * 500u) << file.size();
}

TEST(GifWriter, NoPictureGivesNoFile) {
  EXPECT_TRUE(GifWriter(kWidth, kHeight).Finish().empty());
}

TEST(GifPace, DelaysCarryTheirRoundingSoTheTotalStaysRight) {
  for (const uint32_t frames : {1u, 2u, 3u, 7u, 70u, 1000u}) {
    SCOPED_TRACE(frames);
    GifPace pace(frames);
    uint64_t total = 0;
    for (uint64_t k = 1; k <= 2000; ++k) {
      const uint16_t delay = pace.NextDelay();
      total += delay;
      ASSERT_GE(delay, 2);  // browsers show less as 10 cs
      if (frames == 1) {
        ASSERT_EQ(delay, 2);  // 1.43 cs a picture is shown as 2: 50 pictures a second
        continue;
      }
      // The exact time is k * frames / 70 s; the total never strays half a centisecond.
      const double exact = static_cast<double>(k * frames) * 100.0 / 70.0;
      ASSERT_LE(std::abs(static_cast<double>(total) - exact), 0.5) << "after " << k;
      const double each = static_cast<double>(frames) * 100.0 / 70.0;
      ASSERT_LE(std::abs(static_cast<double>(delay) - each), 1.0);
    }
  }
  EXPECT_EQ(GifPace(70).NextDelay(), 100);
  EXPECT_EQ(GifPace(65535).NextDelay(), 65535);  // 936 s: the longest a GIF holds
}

TEST(PageCapture, PicturesAreDoubledAndShownAsLongAsTheyWereWatched) {
  const std::vector<Picture> pictures = Sequence();
  PageCapture capture;
  capture.Start();
  // Boundaries at 70 fps as a page is shown them: unevenly, once twice.
  // Every second frame at most is taken: those of boundaries 10, 13 and 16.
  const uint32_t boundaries[] = {10, 11, 13, 13, 14, 16};
  auto at = [](uint32_t boundary) {
    return PageCapture::Clock::time_point{} + std::chrono::microseconds(boundary * 14'286);
  };
  for (std::size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(capture.Add(boundaries[i], pictures[i].pixels, pictures[i].registers, 70,
                            at(boundaries[i])));
  }
  // Too soon after 16 to be taken, but the last shown: the capture ends on it.
  ASSERT_TRUE(capture.Add(17, pictures[1].pixels, pictures[1].registers, 70, at(17)));
  // The limit: 60 s after the first picture.
  EXPECT_FALSE(capture.Add(20, pictures[0].pixels, pictures[0].registers, 70,
                           at(10) + PageCapture::kLongest));
  const testing::GifShown shown = testing::DecodeGif(capture.Finish(at(18)));
  ASSERT_EQ(shown.error, "");
  EXPECT_EQ(shown.width, 640);
  const std::size_t taken[] = {0, 2, 5, 1};
  ASSERT_EQ(shown.pictures.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(shown.pictures[k].rgb == Expected(pictures[taken[k]], 2)) << k;
  }
  // 42.9 ms, 42.9 ms, 14.3 ms and 14.3 ms, with the rounding carried, none
  // under 2 cs.
  std::vector<int> delays;
  for (const auto& picture : shown.pictures) delays.push_back(picture.delay);
  EXPECT_EQ(delays, (std::vector<int>{4, 5, 2, 2}));
  EXPECT_FALSE(capture.capturing());
  EXPECT_TRUE(capture.Finish(at(20)).empty());
}

// Six seconds at 280 fps, the page shown at 60 Hz (a boundary every 4.67):
// at most 35 pictures a second, none shown under 2 cs, and the file plays
// for the six seconds watched.
TEST(PageCapture, AFastRunPlaysAtTheSpeedWatched) {
  const Picture picture = Sequence()[0];
  PageCapture capture;
  capture.Start();
  const auto start = PageCapture::Clock::time_point{} + std::chrono::hours(1);
  for (int shown = 0; shown < 360; ++shown) {
    const auto boundary = static_cast<uint32_t>(shown * 280 / 60);
    ASSERT_TRUE(capture.Add(boundary, picture.pixels, picture.registers, 280,
                            start + std::chrono::microseconds(shown * 16'667)));
  }
  const testing::GifShown shown =
      testing::DecodeGif(capture.Finish(start + std::chrono::seconds(6)));
  ASSERT_EQ(shown.error, "");
  EXPECT_LE(shown.pictures.size(), 6u * 35u);
  EXPECT_GE(shown.pictures.size(), 6u * 20u);  // every 9 or 10 boundaries: 28-30 a second
  int total = 0;
  for (const auto& each : shown.pictures) {
    EXPECT_GE(each.delay, 2);
    total += each.delay;
  }
  EXPECT_NEAR(total, 600, 600 * 0.05);
}

}  // namespace
}  // namespace tw::hosts
