// Scaling the picture into a window's pixels: every pixel shows what the
// pointer finds there, and nothing outside the picture's area is written.
#include "hosts/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::hosts {
namespace {

TEST(PictureScaler, EveryPixelShowsThePicturePixelUnderIt) {
  std::vector<uint8_t> frame(kScreenWidth * kScreenHeight);
  // Neighbours in a row differ by 7 and pixels one above the other by 193 (mod 256), so a sample
  // taken one pixel off shows.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PixelColours colours{};
  // Each index has its own colour, and the top byte FF keeps them all apart from kUntouched.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | uint32_t(i) << 8;
  // Enlarged, one to one, uneven with an offset, shrunk, and a single pixel.
  const Rect areas[] = {
      {0, 0, 960, 720}, {0, 0, 320, 200}, {7, 3, 641, 401}, {2, 5, 100, 60}, {0, 0, 1, 1}};
  for (const Rect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.w << "x" << area.h);
    // Three spare columns on the right, and two spare rows below, catch writes past the area.
    const int pitch = area.x + area.w + 3;
    constexpr uint32_t kUntouched = 0x12345678u;
    std::vector<uint32_t> target(static_cast<std::size_t>(pitch * (area.y + area.h + 2)),
                                 kUntouched);
    ScalePicture(frame.data(), colours, area, target.data(), pitch);
    for (int y = 0; y < area.y + area.h + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
        const auto pixel = PixelUnder(area, x, y);
        // No picture pixel lies under this place, so it must keep its filler.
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

}  // namespace
}  // namespace tw::hosts
