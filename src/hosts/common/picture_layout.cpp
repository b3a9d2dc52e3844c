// SPDX-License-Identifier: MIT
#include "hosts/common/picture_layout.h"

#include <algorithm>
#include <cstdint>

namespace tw::hosts {
namespace {

// Works out where the picture lies in an area and maps points back to its pixels. FitPicture makes
// the rectangle that PixelUnder and NearestPixel then take, and both divide by its size, so they
// turn away an empty one first. Products are formed in 64 bits before dividing, so large windows
// do not overflow.
int Scale(int value, int numerator, int denominator) {
  return static_cast<int>(int64_t{value} * numerator / denominator);
}

// Offsets are scaled with a floor, so points left of or above the picture
// stay negative instead of rounding into column or row 0.
int FloorScale(int value, int numerator, int denominator) {
  const int64_t product = int64_t{value} * numerator;
  const int64_t quotient = product / denominator;
  // Division truncates toward zero, so a negative remainder needs one less: offset -1 at width 640
  // gives -320 / 640 = 0, corrected to -1. The denominator must be positive.
  return static_cast<int>(product % denominator < 0 ? quotient - 1 : quotient);
}

// Of every 10 pixels of the screen, 9 may be used by the window.
constexpr int kMarginNumerator = 9;
constexpr int kMarginDenominator = 10;

}  // namespace

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  if (IsEmpty(a) || IsEmpty(b) || left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

Rect Union(const Rect& a, const Rect& b) {
  // An empty rectangle's position must not stretch the result.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

Size Shape(Aspect aspect) {
  return {kScreenWidth, aspect == Aspect::kFourByThree ? kFourByThreeHeight : kScreenHeight};
}

Rect FitPicture(int area_width, int area_height, Aspect aspect) {
  const Size shape = Shape(aspect);
  Rect picture;
  // Compares the proportions without division. For 1000 x 600 at 4:3, 240000 exceeds 192000, so
  // the height limits: 800 x 600 with x = 100.
  if (int64_t{area_width} * shape.h <= int64_t{area_height} * shape.w) {
    picture.w = area_width;
    picture.h = Scale(area_width, shape.h, shape.w);
  } else {
    picture.h = area_height;
    picture.w = Scale(area_height, shape.w, shape.h);
  }
  picture.x = (area_width - picture.w) / 2;
  picture.y = (area_height - picture.h) / 2;
  return picture;
}

std::optional<PicturePixel> PixelUnder(const Rect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  const PicturePixel pixel{FloorScale(x - picture.x, kScreenWidth, picture.w),
                           FloorScale(y - picture.y, kScreenHeight, picture.h)};
  if (pixel.x < 0 || pixel.x >= kScreenWidth || pixel.y < 0 || pixel.y >= kScreenHeight) {
    return std::nullopt;
  }
  return pixel;
}

PicturePixel NearestPixel(const Rect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return {};
  return {std::clamp(FloorScale(x - picture.x, kScreenWidth, picture.w), 0, kScreenWidth - 1),
          std::clamp(FloorScale(y - picture.y, kScreenHeight, picture.h), 0, kScreenHeight - 1)};
}

Size StartingWindowSize(int screen_width, int screen_height, Aspect aspect) {
  const Size shape = Shape(aspect);
  const int usable_w = Scale(screen_width, kMarginNumerator, kMarginDenominator);
  const int usable_h = Scale(screen_height, kMarginNumerator, kMarginDenominator);
  // 1920 x 1080 at 4:3 leaves 1728 x 972, so min(5, 4) gives 1280 x 960. A screen too small for 1x
  // would give 0, hence the max.
  const int factor = std::max(1, std::min(usable_w / shape.w, usable_h / shape.h));
  return {shape.w * factor, shape.h * factor};
}

}  // namespace tw::hosts
