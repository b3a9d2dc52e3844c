// SPDX-License-Identifier: MIT
#include "hosts/pictures/picture_fit.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/picture_size.h"

namespace tw::hosts {

namespace {

// Which old pixels one new pixel covers along one axis, and how much of
// each, in units of 1 / (new length) of an old pixel: new pixel n spans
// [n * old, (n + 1) * old) and old pixel i spans [i * new, (i + 1) * new).
struct Span {
  int first = 0;
  // One weight for each consecutive old pixel from first on; together they add up to the old
  // length.
  std::vector<uint64_t> weights;
};

// Whole-number units keep the shares exact. From 5 pixels to 2, new pixel 0 spans [0, 5) and takes
// weights 2, 2, 1 from old pixel 0 on; new pixel 1 spans [5, 10) and takes 1, 2, 2 from old pixel
// 2 on, so the middle pixel is shared.
std::vector<Span> SpansOf(int old_length, int new_length) {
  std::vector<Span> spans(static_cast<std::size_t>(new_length));
  const auto old_units = static_cast<uint64_t>(old_length);
  const auto new_units = static_cast<uint64_t>(new_length);
  for (std::size_t n = 0; n < spans.size(); ++n) {
    const uint64_t begin = n * old_units;
    const uint64_t end = begin + old_units;
    Span& span = spans[n];
    span.first = static_cast<int>(begin / new_units);
    span.weights.reserve(static_cast<std::size_t>(old_units / new_units) + 2);
    for (uint64_t i = begin / new_units; i * new_units < end; ++i) {
      const uint64_t low = std::max(begin, i * new_units);
      const uint64_t high = std::min(end, (i + 1) * new_units);
      span.weights.push_back(high - low);
    }
  }
  return spans;
}

// Rounds halves up without floating point: 7 / 2 becomes (14 + 2) / 4 = 4. The denominator must
// not be 0.
uint8_t RoundedRatio(uint64_t numerator, uint64_t denominator) {
  return static_cast<uint8_t>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

void FlattenAlpha(RgbaPicture& picture) {
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    uint8_t* p = picture.rgba.data() + i;
    const unsigned alpha = p[3];
    // Only partial alpha needs work. A transparent pixel keeps its colour bytes, which ScaledDown
    // ignores.
    if (alpha == 0 || alpha == 255) continue;
    // For example, 200 at alpha 128 becomes 25600 / 255, rounded to 100.
    for (int c = 0; c < 3; ++c) p[c] = RoundedRatio(unsigned{p[c]} * alpha, 255);
    p[3] = 255;
  }
}

FittedSize FittedSizeOf(int width, int height) {
  if (width <= kScreenWidth && height <= kScreenHeight) return {width, height};
  const auto w = static_cast<long>(width);
  const auto h = static_cast<long>(height);
  // Compares the aspect ratios by cross-multiplying. A 640 x 480 picture is narrower than the
  // scene (128000 < 153600), so its height becomes 200 and its width 128240 / 480 = 267. The clamp
  // keeps thin pictures visible: 1000 x 1 would otherwise round to a height of 0.
  if (w * kScreenHeight >= h * kScreenWidth) {
    return {kScreenWidth,
            static_cast<int>(std::clamp((h * kScreenWidth + w / 2) / w, 1L, long{kScreenHeight}))};
  }
  return {static_cast<int>(std::clamp((w * kScreenHeight + h / 2) / h, 1L, long{kScreenWidth})),
          kScreenHeight};
}

// Expects a flattened picture: any alpha other than 0 counts as fully opaque here.
RgbaPicture ScaledDown(const RgbaPicture& picture, FittedSize size) {
  const std::vector<Span> columns = SpansOf(picture.width, size.width);
  const std::vector<Span> rows = SpansOf(picture.height, size.height);
  // Every new pixel covers width x height units in all.
  const uint64_t whole =
      static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
  RgbaPicture scaled{size.width, size.height,
                     std::vector<uint8_t>(std::size_t{4} * static_cast<std::size_t>(size.width) *
                                          static_cast<std::size_t>(size.height))};
  for (int y = 0; y < size.height; ++y) {
    const Span& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < size.width; ++x) {
      const Span& column = columns[static_cast<std::size_t>(x)];
      std::array<uint64_t, 3> sums{};
      uint64_t opaque = 0;
      for (std::size_t r = 0; r < row.weights.size(); ++r) {
        const std::size_t line = static_cast<std::size_t>(row.first) + r;
        for (std::size_t c = 0; c < column.weights.size(); ++c) {
          const std::size_t at = 4 * (line * static_cast<std::size_t>(picture.width) +
                                      static_cast<std::size_t>(column.first) + c);
          const uint8_t* p = picture.rgba.data() + at;
          // Skipped entirely, so the hidden colour of a transparent pixel cannot tint its
          // neighbours.
          if (p[3] == 0) continue;
          // The area of overlap; over all covered pixels these weights add up to whole.
          const uint64_t weight = row.weights[r] * column.weights[c];
          for (std::size_t k = 0; k < 3; ++k) sums[k] += weight * p[k];
          opaque += weight;
        }
      }
      uint8_t* out = scaled.rgba.data() +
                     4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                          static_cast<std::size_t>(x));
      // Exactly half covered counts as transparent. Leaving here also keeps opaque above 0 for the
      // division below.
      if (2 * opaque <= whole) continue;  // transparent: all four bytes 0
      // Divides by the opaque area, not the whole, so edges beside transparency do not darken.
      for (std::size_t k = 0; k < 3; ++k) out[k] = RoundedRatio(sums[k], opaque);
      out[3] = 255;
    }
  }
  return scaled;
}

}  // namespace tw::hosts
