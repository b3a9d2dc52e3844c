#include "hosts/window/picture_scaler.h"

#include <cstddef>
#include <cstring>

namespace tw::hosts {

namespace {

std::size_t SourceIndex(int offset, int source_size, int target_size) {
  return static_cast<std::size_t>(int64_t{offset} * source_size / target_size);
}

// One target row from one picture row: column dx samples dx * 320 / width,
// stepped by remainders instead of a division per pixel.
void ScaleRow(const uint8_t* line, const PixelColours& colours, int width, uint32_t* row) {
  std::size_t source = 0;
  int remainder = 0;
  for (int dx = 0; dx < width; ++dx) {
    row[dx] = colours[line[source]];
    remainder += kScreenWidth;
    while (remainder >= width) {
      remainder -= width;
      ++source;
    }
  }
}

}  // namespace

void ScalePicture(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                  uint32_t* target, int pitch) {
  if (area.w <= 0 || area.h <= 0) return;
  const uint32_t* previous_row = nullptr;
  std::size_t previous_source = 0;
  for (int dy = 0; dy < area.h; ++dy) {
    uint32_t* row = target + static_cast<std::ptrdiff_t>(area.y + dy) * pitch + area.x;
    const std::size_t source = SourceIndex(dy, kScreenHeight, area.h);
    if (previous_row != nullptr && source == previous_source) {
      // Rows that sample the same picture row are copies of the first.
      std::memcpy(row, previous_row, static_cast<std::size_t>(area.w) * sizeof(uint32_t));
      continue;
    }
    ScaleRow(frame_buffer + source * kScreenWidth, colours, area.w, row);
    previous_row = row;
    previous_source = source;
  }
}

}  // namespace tw::hosts
