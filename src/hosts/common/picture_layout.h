// SPDX-License-Identifier: MIT
// Where the 320 x 200 picture sits in a window: the original display showed
// it on a 4:3 screen (as if 320 x 240), so by default it keeps that shape,
// centred, with black bars filling the rest.
#pragma once

#include <optional>

#include "platform/picture_size.h"

namespace tw::hosts {

enum class Aspect { kFourByThree, kSquarePixels };

// The picture's height on a 4:3 screen of its width.
inline constexpr int kFourByThreeHeight = kScreenWidth * 3 / 4;

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle both cover (empty, w or h 0, when they do not meet), and the
// smallest rectangle holding both (an empty one holds nothing).
Rect Intersection(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);
inline bool IsEmpty(const Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

struct PicturePixel {
  int x = 0;
  int y = 0;
  friend bool operator==(const PicturePixel&, const PicturePixel&) = default;
};

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The picture's shape as width : height, at its smallest whole size:
// 320 x 240 at 4:3, 320 x 200 with square pixels.
Size Shape(Aspect aspect);

// The largest rectangle of the picture's shape inside an area, centred.
Rect FitPicture(int area_width, int area_height, Aspect aspect);

// The picture pixel shown at a point of the area, or none in the bars.
std::optional<PicturePixel> PixelUnder(const Rect& picture, int x, int y);
// The picture pixel nearest to a point, also in the bars.
PicturePixel NearestPixel(const Rect& picture, int x, int y);

// A starting window size: the largest whole multiple of the picture's shape
// that leaves a margin on a screen of the given usable size (at least 1x).
Size StartingWindowSize(int screen_width, int screen_height, Aspect aspect);

}  // namespace tw::hosts
