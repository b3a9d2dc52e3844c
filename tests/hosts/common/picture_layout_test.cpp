// SPDX-License-Identifier: MIT
#include "hosts/common/picture_layout.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

// Checks the geometry between window and picture: where the picture lies, which of its 320 by 200
// pixels a point falls on, how large the window starts, and how rectangles combine. The rectangle
// from FitPicture is what PixelUnder and NearestPixel measure points against, so the later tests
// build on the first. Rectangles reach up to but not including x + w and y + h.
TEST(PictureLayout, FitsThePictureCentredWithBars) {
  struct Case {
    int width, height;
    Aspect aspect;
    Rect picture;
  };
  // The tighter side sets the size and the rest is halved into bars. In 1280 by 720 at 4:3 the
  // height allows 720 * 4 / 3 = 960 columns, leaving 160 on each side; with square pixels it
  // allows 720 * 8 / 5 = 1152, leaving 64.
  const Case cases[] = {
      {960, 720, Aspect::kFourByThree, {0, 0, 960, 720}},
      {960, 600, Aspect::kSquarePixels, {0, 0, 960, 600}},
      {1280, 720, Aspect::kFourByThree, {160, 0, 960, 720}},  // bars left and right
      {960, 900, Aspect::kFourByThree, {0, 90, 960, 720}},    // bars above and below
      {1280, 720, Aspect::kSquarePixels, {64, 0, 1152, 720}},
      {640, 480, Aspect::kSquarePixels, {0, 40, 640, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(FitPicture(c.width, c.height, c.aspect), c.picture);
  }
}

TEST(PictureLayout, FindsThePixelUnderAPoint) {
  const Rect four_by_three = FitPicture(1280, 720, Aspect::kFourByThree);  // 3 x 3.6 per pixel
  const Rect square = FitPicture(640, 480, Aspect::kSquarePixels);         // 2 x 2, 40 above
  struct Case {
    Rect picture;
    int x, y;
    std::optional<PicturePixel> pixel;
  };
  // Points lose the bar first and are then divided by the scale. For 163, 4 that is 3 / 3 = 1 and
  // 4 / 3.6 = 1.1, so pixel 1, 1; one step up and left still gives 0, 0.
  const Case cases[] = {
      {four_by_three, 160, 0, PicturePixel{0, 0}},
      {four_by_three, 162, 3, PicturePixel{0, 0}},
      {four_by_three, 163, 4, PicturePixel{1, 1}},
      {four_by_three, 1119, 719, PicturePixel{319, 199}},
      {four_by_three, 640, 360, PicturePixel{160, 100}},
      {four_by_three, 159, 100, std::nullopt},   // the left bar
      {four_by_three, 1120, 100, std::nullopt},  // the right bar
      {square, 0, 40, PicturePixel{0, 0}},
      {square, 639, 439, PicturePixel{319, 199}},
      {square, 300, 39, std::nullopt},   // the bar above
      {square, 300, 440, std::nullopt},  // the bar below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PixelUnder(c.picture, c.x, c.y), c.pixel);
  }
}

TEST(PictureLayout, NearestPixelClampsPointsInTheBars) {
  const Rect picture = FitPicture(1280, 720, Aspect::kFourByThree);
  // Each coordinate is clamped by itself: x = 0 moves to the left edge, while y = 360 keeps its
  // row, 360 / 3.6 = 100.
  EXPECT_EQ(NearestPixel(picture, 0, 360), (PicturePixel{0, 100}));
  EXPECT_EQ(NearestPixel(picture, 1279, -50), (PicturePixel{319, 0}));
  EXPECT_EQ(NearestPixel(picture, 640, 5000), (PicturePixel{160, 199}));
}

TEST(PictureLayout, StartsAtTheLargestWholeScaleThatLeavesAMargin) {
  // Scale 4 would be 1280 by 960 and fill the whole width, so 3 is taken.
  EXPECT_EQ(StartingWindowSize(1280, 1024, Aspect::kFourByThree), (Size{960, 720}));
  EXPECT_EQ(StartingWindowSize(1920, 1080, Aspect::kFourByThree), (Size{1280, 960}));
  // Scale 5 would be 1600 by 1000, which fits in 1080 rows but leaves too little over.
  EXPECT_EQ(StartingWindowSize(1920, 1080, Aspect::kSquarePixels), (Size{1280, 800}));
  // The scale never goes below 1, even where the window is then larger than the desktop.
  EXPECT_EQ(StartingWindowSize(300, 200, Aspect::kFourByThree), (Size{320, 240}));
}

TEST(PictureLayout, IntersectsAndUnitesRectangles) {
  struct Case {
    Rect a, b, both, united;
  };
  // Rectangles that share no pixel give the all-zero rectangle, not an empty one at the place
  // where they touch. An empty rectangle adds nothing to a union, wherever it lies: {0, 0, 0, 10}
  // does not pull the result to 0, 0.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},          // one inside the other
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {}, {0, 0, 15, 10}},                   // touching edges only
      {{-4, -4, 8, 8}, {0, 0, 100, 100}, {0, 0, 4, 4}, {-4, -4, 104, 104}},  // left of and above 0
      {{0, 0, 0, 10}, {1, 1, 5, 5}, {}, {1, 1, 5, 5}},                       // an empty one
      {{3, 3, 2, 2}, {}, {}, {3, 3, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.a.x << "," << c.a.y << " " << c.a.w << "x" << c.a.h << " and " << c.b.x << ","
                 << c.b.y << " " << c.b.w << "x" << c.b.h);
    EXPECT_EQ(Intersection(c.a, c.b), c.both);
    // The order of the two must not matter.
    EXPECT_EQ(Intersection(c.b, c.a), c.both);
    EXPECT_EQ(Union(c.a, c.b), c.united);
    EXPECT_EQ(Union(c.b, c.a), c.united);
  }
}

}  // namespace
}  // namespace tw::hosts
