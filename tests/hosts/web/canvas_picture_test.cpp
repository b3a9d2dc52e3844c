/*
 * Checks how a frame of palette indices and a table of six-bit colours become an RGBA picture. The
 * first test compares single pixels with colours worked out by hand. The second keeps one
 * CanvasPicture through a series of changes and, after each, compares its pixels with a picture
 * widened from scratch and its returned rectangle with the expected one. The steps share one
 * display, so their order matters.
 */
#include "hosts/web/canvas_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace tw::hosts {
namespace {

TEST(CanvasPicture, EachPixelIsItsRegistersColourWidenedAndOpaque) {
  std::array<uint8_t, 768> registers{};
  // Components at the ends and the middle of 0..63: c becomes (c << 2) | (c >> 4).
  const uint8_t entry_7[] = {0, 63, 32};    // 0, 255, 130
  const uint8_t entry_200[] = {1, 16, 47};  // 4, 65, 190
  std::copy(entry_7, entry_7 + 3, registers.begin() + 3 * 7);
  std::copy(entry_200, entry_200 + 3, registers.begin() + 3 * 200);
  std::vector<uint8_t> frame(kScreenBytes, 0);
  frame[0] = 7;
  frame[kScreenBytes - 1] = 200;
  // Column 1 of row 1 at 320 pixels a row, so a mix-up of rows and columns would show.
  frame[321] = 200;

  CanvasPicture picture;
  picture.Take(frame.data(), registers.data(), true);
  const uint8_t* rgba = picture.pixels();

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

// The input for Take, changed in place by the steps.
struct Display {
  std::vector<uint8_t> frame = std::vector<uint8_t>(kScreenBytes, 0);
  std::vector<uint8_t> palette = std::vector<uint8_t>(768, 0);
  void Set(int x, int y, uint8_t index) {
    frame[static_cast<std::size_t>(x + kScreenWidth * y)] = index;
  }
  // A six-bit component that widens to something new.
  void Recolour(int index) { palette[static_cast<std::size_t>(3 * index + 2)] ^= 0x2A; }
};

// The whole picture widened from scratch, as the page showed it before it
// kept anything between frames.
std::vector<uint8_t> WidenedWhole(const Display& d) {
  std::vector<uint8_t> rgba(kCanvasPictureBytes);
  for (std::size_t i = 0; i < std::size_t{kScreenBytes}; ++i) {
    const uint8_t* entry = d.palette.data() + 3 * std::size_t{d.frame[i]};
    for (std::size_t c = 0; c < 3; ++c) {
      rgba[4 * i + c] = static_cast<uint8_t>((entry[c] << 2) | (entry[c] >> 4));
    }
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

// A picture that is kept between frames shows what one widened whole would,
// after every change, and the rectangle it names is the least one holding
// every pixel that looks different.
TEST(CanvasPicture, KeptPictureIsTheWholeWidenedOneAndNamesWhatChanged) {
  struct Step {
    const char* name;
    std::function<void(Display&)> change;
    bool everything;
    PictureRect expected;
  };
  // Each step starts from what the one before left: recolouring entry 77 is expected to name a
  // rectangle only because the step before placed two pixels of it.
  const std::vector<Step> steps = {
      {"the first picture, whole",
       [](Display& d) {
         for (int i = 0; i < 256; ++i)
           d.palette[static_cast<std::size_t>(3 * i)] = static_cast<uint8_t>(i % 64);
         d.Set(5, 5, 3);
       },
       true,
       {0, 0, kScreenWidth, kScreenHeight}},
      {"nothing", [](Display&) {}, false, {}},
      {"one pixel", [](Display& d) { d.Set(100, 50, 4); }, false, {100, 50, 1, 1}},
      {"a pixel set to an index of the same colour",
       [](Display& d) {
         // Entry 9 takes the colour of entry 4 before the pixel moves from 4 to 9. The pixel is
         // still expected in the rectangle: a new index counts even when the colour is equal.
         d.palette[3 * 9] = d.palette[3 * 4];
         d.palette[3 * 9 + 1] = d.palette[3 * 4 + 1];
         d.palette[3 * 9 + 2] = d.palette[3 * 4 + 2];
         d.Set(100, 50, 9);
       },
       false,
       {100, 50, 1, 1}},
      {"pixels far apart",
       [](Display& d) {
         // Columns 0 to 319 and rows 10 to 199, both ends included, give a width of 320 and a
         // height of 190.
         d.Set(0, 199, 7);
         d.Set(319, 10, 8);
       },
       false,
       {0, 10, kScreenWidth, 190}},
      {"one palette entry held in two places",
       [](Display& d) {
         // One rectangle has to span both pixels: 40 - 20 + 1 = 21 wide and 60 - 30 + 1 = 31 high.
         d.Set(20, 30, 77);
         d.Set(40, 60, 77);
       },
       false,
       {20, 30, 21, 31}},
      {"that entry's colour", [](Display& d) { d.Recolour(77); }, false, {20, 30, 21, 31}},
      {"an entry no pixel holds", [](Display& d) { d.Recolour(200); }, false, {}},
      {"a new palette",
       [](Display& d) {
         // Entry 0 is among them and still fills the corners, so the rectangle is the whole
         // screen.
         for (int i = 0; i < 20; ++i) d.Recolour(i);
       },
       false,
       {0, 0, kScreenWidth, kScreenHeight}},
      {"everything asked for, nothing changed",
       [](Display&) {},
       true,
       {0, 0, kScreenWidth, kScreenHeight}},
  };
  Display display;
  CanvasPicture picture;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(display);
    EXPECT_EQ(picture.Take(display.frame.data(), display.palette.data(), step.everything),
              step.expected);
    const std::vector<uint8_t> shown(picture.pixels(), picture.pixels() + kCanvasPictureBytes);
    EXPECT_TRUE(shown == WidenedWhole(display));
  }
}

}  // namespace
}  // namespace tw::hosts
