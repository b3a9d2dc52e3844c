// SPDX-License-Identifier: MIT
// Scaling the picture into a window's pixels: every pixel shows what the
// pointer finds there, and nothing outside the picture's area is written.
#include "hosts/common/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tw::hosts {
namespace {

TEST(PictureScaler, EveryPixelShowsThePicturePixelUnderIt) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i) << 8;
  const Rect areas[] = {
      {0, 0, 960, 720}, {0, 0, 320, 200}, {7, 3, 641, 401}, {2, 5, 100, 60}, {0, 0, 1, 1}};
  for (const Rect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.w << "x" << area.h);
    const int pitch = area.x + area.w + 3;
    constexpr uint32_t kUntouched = 0x12345678u;
    std::vector<uint32_t> target(static_cast<std::size_t>(pitch * (area.y + area.h + 2)),
                                 kUntouched);
    ScalePicture(frame.data(), colours, area, target.data(), pitch);
    for (int y = 0; y < area.y + area.h + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
        const auto pixel = PixelUnder(area, x, y);
        if (!pixel) {
          ASSERT_EQ(got, kUntouched) << x << "," << y;
          continue;
        }
        const uint8_t index = frame[static_cast<std::size_t>(pixel->x + kScreenWidth * pixel->y)];
        ASSERT_EQ(got, colours[index]) << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, APartWritesOnlyThePixelsThatShowIt) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 13 + i / 320);
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i);
  const PicturePart parts[] = {
      {0, 0, 0, 319}, {5, 9, 100, 100}, {199, 199, 319, 319}, {10, 150, 3, 200}};
  for (const Rect& area : {Rect{4, 2, 960, 720}, Rect{0, 0, 641, 401}, Rect{1, 1, 100, 60}}) {
    for (const PicturePart& part : parts) {
      SCOPED_TRACE(::testing::Message()
                   << area.w << "x" << area.h << " rows " << part.first_row << ".." << part.last_row
                   << " columns " << part.first_column << ".." << part.last_column);
      const int pitch = area.x + area.w + 1;
      constexpr uint32_t kUntouched = 0x12345678u;
      std::vector<uint32_t> target(static_cast<std::size_t>(pitch * (area.y + area.h + 1)),
                                   kUntouched);
      const Rect written =
          ScalePicturePart(frame.data(), colours, area, target.data(), pitch, part);
      Rect expected{area.x + area.w, area.y + area.h, 0, 0};
      int right = -1;
      int bottom = -1;
      for (int y = 0; y < area.y + area.h + 1; ++y) {
        for (int x = 0; x < pitch; ++x) {
          const uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
          const auto pixel = PixelUnder(area, x, y);
          const bool in_part = pixel && pixel->y >= part.first_row && pixel->y <= part.last_row &&
                               pixel->x >= part.first_column && pixel->x <= part.last_column;
          if (!in_part) {
            ASSERT_EQ(got, kUntouched) << x << "," << y;
            continue;
          }
          const uint8_t index = frame[static_cast<std::size_t>(pixel->x + kScreenWidth * pixel->y)];
          ASSERT_EQ(got, colours[index]) << x << "," << y;
          expected.x = std::min(expected.x, x);
          expected.y = std::min(expected.y, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
      if (right < 0) {
        EXPECT_TRUE(written.w == 0 || written.h == 0);
      } else {
        expected.w = right - expected.x + 1;
        expected.h = bottom - expected.y + 1;
        EXPECT_EQ(written, expected);
      }
    }
  }
}

}  // namespace
}  // namespace tw::hosts
