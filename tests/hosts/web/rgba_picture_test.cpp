/*
 * Paints one frame of palette indices with PaintRgba and checks chosen pixels: each index picks
 * three 6-bit components, which come out widened to 8 bits and followed by an alpha of 255.
 */
#include "hosts/web/rgba_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tw::hosts {
namespace {

TEST(RgbaPicture, EachPixelIsItsRegistersColourWidenedAndOpaque) {
  std::array<uint8_t, 768> registers{};
  // Components at the ends and the middle of 0..63: c becomes (c << 2) | (c >> 4).
  const uint8_t entry_7[] = {0, 63, 32};    // 0, 255, 130
  // For instance 47 gives 188 | 2 = 190, and 16 gives 64 | 1 = 65.
  const uint8_t entry_200[] = {1, 16, 47};  // 4, 65, 190
  std::copy(entry_7, entry_7 + 3, registers.begin() + 3 * 7);
  std::copy(entry_200, entry_200 + 3, registers.begin() + 3 * 200);
  std::vector<uint8_t> frame(kScreenBytes, 0);
  frame[0] = 7;
  frame[kScreenBytes - 1] = 200;
  // The second pixel of the second row, at 320 pixels a row.
  frame[321] = 200;
  // The filler is neither 0 nor 255, so an unwritten byte shows even in a black pixel.
  std::vector<uint8_t> rgba(kRgbaPictureBytes, 0x55);

  PaintRgba(frame.data(), registers.data(), rgba.data());

  struct Case {
    std::size_t pixel;
    std::array<uint8_t, 4> colour;
  };
  const Case cases[] = {
      {0, {0, 255, 130, 255}},
      {1, {0, 0, 0, 255}},
      {321, {4, 65, 190, 255}},
      {kScreenBytes - 1, {4, 65, 190, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel);
    const std::array<uint8_t, 4> got{rgba[4 * c.pixel], rgba[4 * c.pixel + 1],
                                     rgba[4 * c.pixel + 2], rgba[4 * c.pixel + 3]};
    EXPECT_EQ(got, c.colour);
  }
}

}  // namespace
}  // namespace tw::hosts
