/*
 * Turns palette-indexed frames into an opaque four-byte-a-pixel picture and reports which
 * rectangle of it changed. A table of widened colours, one for each palette register, is kept
 * between frames, as are the last frame and palette taken. Each call refreshes the table first,
 * then repaints the changed spans from it.
 */
#include "hosts/web/rgba_picture.h"

#include <algorithm>
#include <cstring>

#include "hosts/pictures/png_writer.h"

namespace tw::hosts {

namespace {

void Widen(const uint8_t* entry, uint8_t* colour) {
  for (std::size_t c = 0; c < 3; ++c) colour[c] = WidenComponent(entry[c]);
  colour[3] = 0xFF;
}

}  // namespace

RgbaPicture::RgbaPicture() {
  // What was taken "before" the first picture: every register 0, every pixel
  // index 0, so black and opaque throughout.
  for (std::size_t index = 0; index < 256; ++index) {
    Widen(shown_.palette.data() + 3 * index, colours_.data() + 4 * index);
  }
  for (std::size_t i = 0; i < std::size_t{kScreenBytes}; ++i) {
    std::memcpy(rgba_.data() + 4 * i, colours_.data(), 4);
  }
}

PictureRect RgbaPicture::Take(const uint8_t* frame_buffer, const uint8_t* palette_registers,
                              bool everything) {
  // The registers are compared before TakeChangedRows makes them the shown ones.
  for (std::size_t index = 0; index < 256; ++index) {
    const uint8_t* entry = palette_registers + 3 * index;
    if (std::memcmp(entry, shown_.palette.data() + 3 * index, 3) != 0) {
      // Only a register that differs is widened again, so a frame with a steady palette costs
      // comparisons alone.
      Widen(entry, colours_.data() + 4 * index);
    }
  }
  const ChangedRows rows = TakeChangedRows(frame_buffer, palette_registers, everything, shown_);
  if (!rows.any) return {};
  int top = kScreenHeight;
  int bottom = -1;
  int left = kScreenWidth;
  int right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!rows.Changed(y)) continue;
    // Both ends are inclusive. Pixels outside a row's span keep what an earlier call painted.
    const int first = rows.first[static_cast<std::size_t>(y)];
    const int last = rows.last[static_cast<std::size_t>(y)];
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    const uint8_t* index = shown_.frame.data() + row + static_cast<std::size_t>(first);
    uint8_t* out = rgba_.data() + 4 * (row + static_cast<std::size_t>(first));
    for (int x = first; x <= last; ++x, ++index, out += 4) {
      std::memcpy(out, colours_.data() + 4 * std::size_t{*index}, 4);
    }
  }
  // One rectangle covers every changed span: columns 5 to 7 of row 10 and 3 to 6 of row 12 give
  // {3, 10, 5, 3}, row 11 included.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace tw::hosts
