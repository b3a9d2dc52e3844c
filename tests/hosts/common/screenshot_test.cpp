// SPDX-License-Identifier: MIT
// The screenshot: the window's shape four times over, every pixel the
// picture pixel the window shows there, in its palette colour.
#include "hosts/common/screenshot.h"

#include <gtest/gtest.h>

#include <array>

#include "hosts/common/colour_widening.h"
#include "platform/picture_size.h"

namespace tw::hosts {
namespace {

TEST(Screenshot, TheWindowsShapeFourTimesOverInThePalettesColours) {
  std::array<uint8_t, kScreenBytes> frame{};
  // Neighbouring bytes differ by 7 and bytes 320 apart by 193 (320 * 7 + 1 modulo 256), so a pixel
  // taken one column or one row off gives another index.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::array<uint8_t, 768> registers{};
  // Values stay within 0 to 63, and the three components of an entry differ (entry 0 holds 0, 5,
  // 10), so components swapped in the output would show.
  for (std::size_t i = 0; i < registers.size(); ++i)
    registers[i] = static_cast<uint8_t>((i * 5) % 64);
  struct Case {
    Aspect aspect;
    int width;
    int height;
  };
  for (const Case c :
       {Case{Aspect::kFourByThree, 1280, 960}, Case{Aspect::kSquarePixels, 1280, 800}}) {
    SCOPED_TRACE(c.height);
    const RgbPicture shot = Screenshot(frame.data(), registers.data(), c.aspect);
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    // Checked before the loops, which read through a raw pointer up to the last of these bytes.
    ASSERT_EQ(shot.rgb.size(), std::size_t{3} * 1280 * static_cast<std::size_t>(c.height));
    const Rect area{0, 0, c.width, c.height};
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto pixel = PixelUnder(area, x, y);
        ASSERT_TRUE(pixel.has_value());
        const uint8_t index = frame[static_cast<std::size_t>(pixel->x + kScreenWidth * pixel->y)];
        const uint8_t* got = shot.rgb.data() + 3 * static_cast<std::size_t>(x + c.width * y);
        for (std::size_t k = 0; k < 3; ++k) {
          // An assertion, so the first wrong component ends the test instead of millions being
          // reported.
          ASSERT_EQ(got[k], WidenComponent(registers[3 * index + k])) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw::hosts
