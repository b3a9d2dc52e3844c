// SPDX-License-Identifier: MIT
// Fitting a picture into the scene: each pixel made either fully
// transparent or opaque, and a picture larger than 320 x 200 scaled down,
// keeping its aspect, by area averaging.
#pragma once

#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

// Alpha 0 stays transparent; any other pixel becomes opaque, its colour
// laid over black (c * alpha / 255, rounded). The browser keeps a canvas's
// pixels in that premultiplied form, so the page's decoded pixels flatten
// to the very same values as libpng's.
void FlattenAlpha(RgbaPicture& picture);

// The size a picture of width x height takes in a 320 x 200 scene: its own,
// or scaled down so that it just fits, rounded, at least 1 x 1.
struct FittedSize {
  int width = 0;
  int height = 0;
};
FittedSize FittedSizeOf(int width, int height);

// A flattened picture scaled to `size` (no larger than the picture): each
// new pixel averages the old pixels it covers, weighted by how much of each
// it covers. It is transparent when transparent pixels cover at least half
// of it, and otherwise has the mean colour of the opaque ones.
RgbaPicture ScaledDown(const RgbaPicture& picture, FittedSize size);

}  // namespace tw::hosts
