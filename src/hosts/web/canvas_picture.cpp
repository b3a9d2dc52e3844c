// SPDX-License-Identifier: MIT
#include "hosts/web/canvas_picture.h"

#include <algorithm>
#include <cstring>

#include "hosts/common/colour_widening.h"

namespace tw::hosts {

namespace {

// Keeps the display as ready RGBA words and repaints only what changed. Take first widens the
// registers that differ, then lets TakeChangedRows bring shown_ up to date and report a span of
// columns for each changed row, and last paints those spans and grows one rectangle around them.
// The widened colours must stay in step with the palette in shown_, since painting looks pixels up
// in them.
uint32_t Widen(const uint8_t* entry) {
  const uint8_t bytes[4] = {WidenComponent(entry[0]), WidenComponent(entry[1]),
                            WidenComponent(entry[2]), 0xFF};
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

CanvasPicture::CanvasPicture() {
  // What was taken "before" the first picture: every register 0, every pixel
  // index 0, so black and opaque throughout.
  for (std::size_t index = 0; index < 256; ++index) {
    colours_[index] = Widen(shown_.palette.data() + 3 * index);
  }
  rgba_.fill(colours_[0]);
}

PictureRect CanvasPicture::Take(const uint8_t* frame_buffer, const uint8_t* palette_registers,
                                bool everything) {
  // The registers are compared before TakeChangedRows makes them the shown ones.
  for (std::size_t index = 0; index < 256; ++index) {
    const uint8_t* entry = palette_registers + 3 * index;
    if (std::memcmp(entry, shown_.palette.data() + 3 * index, 3) != 0) {
      colours_[index] = Widen(entry);
    }
  }
  const ChangedRows rows = TakeChangedRows(frame_buffer, palette_registers, everything, shown_);
  // Colours widened above are kept even when no pixel shows them, so a later pixel using that
  // register is painted right.
  if (!rows.any) return {};
  int top = kScreenHeight;
  int bottom = -1;
  int left = kScreenWidth;
  int right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!rows.Changed(y)) continue;
    const int first = rows.first[static_cast<std::size_t>(y)];
    const int last = rows.last[static_cast<std::size_t>(y)];
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    for (auto x = static_cast<std::size_t>(first); x <= static_cast<std::size_t>(last); ++x) {
      // Reads the new frame, which TakeChangedRows has already put into shown_.
      rgba_[row + x] = colours_[shown_.frame[row + x]];
    }
  }
  // Changed columns 5 to 8 in row 10 and 7 to 20 in row 12 give x 5, y 10, width 16, height 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace tw::hosts
