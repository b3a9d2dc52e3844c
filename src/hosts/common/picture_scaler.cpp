// SPDX-License-Identifier: MIT
#include "hosts/common/picture_scaler.h"

#include <cstddef>
#include <cstring>

namespace tw::hosts {

namespace {

std::size_t SourceIndex(int offset, int source_size, int target_size) {
  return static_cast<std::size_t>(int64_t{offset} * source_size / target_size);
}

// The first target pixel that shows picture pixel `index` of a line of
// `source_size` (or, for the pixel after the last, the end of the area):
// the smallest offset with offset * source_size / target_size >= index.
int FirstTarget(int index, int source_size, int target_size) {
  return static_cast<int>((int64_t{index} * target_size + source_size - 1) / source_size);
}

// Which picture column each window column shows, dx * 320 / width, worked
// out once per width; windows wider than this fall back to stepping.
constexpr int kWidestMapped = 8192;
struct ColumnMap {
  int width = 0;
  std::array<uint16_t, kWidestMapped> source{};
};
ColumnMap column_map;

const ColumnMap& ColumnsFor(int width) {
  if (column_map.width != width) {
    for (int dx = 0; dx < width; ++dx) {
      column_map.source[static_cast<std::size_t>(dx)] =
          static_cast<uint16_t>(SourceIndex(dx, kScreenWidth, width));
    }
    column_map.width = width;
  }
  return column_map;
}

// Target columns begin..end - 1 of one row from one picture line: the
// line's colours first, then spread over the columns without a dependency
// from one pixel to the next.
void ScaleRow(const uint8_t* line, const PixelColours& colours, int width, int begin, int end,
              uint32_t* row) {
  std::array<uint32_t, kScreenWidth> converted{};
  const std::size_t first_source = SourceIndex(begin, kScreenWidth, width);
  const std::size_t last_source = SourceIndex(end - 1, kScreenWidth, width);
  for (std::size_t x = first_source; x <= last_source; ++x) converted[x] = colours[line[x]];
  if (width <= kWidestMapped) {
    const uint16_t* source = ColumnsFor(width).source.data();
    for (auto dx = static_cast<std::size_t>(begin); dx < static_cast<std::size_t>(end); ++dx) {
      row[dx] = converted[source[dx]];
    }
    return;
  }
  for (int dx = begin; dx < end; ++dx) row[dx] = converted[SourceIndex(dx, kScreenWidth, width)];
}

}  // namespace

Rect ScalePicturePart(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                      uint32_t* target, int pitch, const PicturePart& part) {
  if (area.w <= 0 || area.h <= 0) return {};
  const int top = FirstTarget(part.first_row, kScreenHeight, area.h);
  const int bottom = FirstTarget(part.last_row + 1, kScreenHeight, area.h);
  const int left = FirstTarget(part.first_column, kScreenWidth, area.w);
  const int right = FirstTarget(part.last_column + 1, kScreenWidth, area.w);
  if (top >= bottom || left >= right) return {};
  const auto span = static_cast<std::size_t>(right - left);
  const uint32_t* previous_row = nullptr;
  std::size_t previous_source = 0;
  for (int dy = top; dy < bottom; ++dy) {
    uint32_t* row = target + static_cast<std::ptrdiff_t>(area.y + dy) * pitch + area.x;
    const std::size_t source = SourceIndex(dy, kScreenHeight, area.h);
    if (previous_row != nullptr && source == previous_source) {
      // Rows that sample the same picture row are copies of the first.
      std::memcpy(row + left, previous_row + left, span * sizeof(uint32_t));
      continue;
    }
    ScaleRow(frame_buffer + source * kScreenWidth, colours, area.w, left, right, row);
    previous_row = row;
    previous_source = source;
  }
  return {area.x + left, area.y + top, right - left, bottom - top};
}

void ScalePicture(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                  uint32_t* target, int pitch) {
  ScalePicturePart(frame_buffer, colours, area, target, pitch, PicturePart{});
}

}  // namespace tw::hosts
