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
  std::array<uint32_t, kScreenWidth> converted;  // only what is written is read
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

void RunScaler::SetArea(const Rect& area) {
  if (set_ && area == area_) return;
  area_ = area;
  set_ = true;
  if (IsEmpty(area)) return;
  for (int x = 0; x <= kScreenWidth; ++x) {
    column_start_[static_cast<std::size_t>(x)] = FirstTarget(x, kScreenWidth, area.w);
  }
  for (int y = 0; y <= kScreenHeight; ++y) {
    row_start_[static_cast<std::size_t>(y)] = FirstTarget(y, kScreenHeight, area.h);
  }
}

Rect RunScaler::ScaleRowRuns(const uint8_t* frame_buffer, const PixelColours& colours,
                             uint32_t* target, int pitch, std::span<const ChangedRun> runs) const {
  if (IsEmpty(area_) || runs.empty()) return {};
  const auto y = static_cast<std::size_t>(runs.front().row);
  const int top = row_start_[y];
  const int bottom = row_start_[y + 1];
  const int left = column_start_[static_cast<std::size_t>(runs.front().first)];
  const int right = column_start_[static_cast<std::size_t>(runs.back().last) + 1];
  if (top >= bottom || left >= right) return {};
  const uint8_t* line = frame_buffer + y * kScreenWidth;
  uint32_t* first_row = target + static_cast<std::ptrdiff_t>(area_.y + top) * pitch + area_.x;
  for (const ChangedRun& run : runs) {
    const auto last = static_cast<std::size_t>(run.last);
    for (auto x = static_cast<std::size_t>(run.first); x <= last; ++x) {
      const uint32_t colour = colours[line[x]];
      for (int dx = column_start_[x]; dx < column_start_[x + 1]; ++dx) first_row[dx] = colour;
    }
  }
  // The window rows that show the same picture row are the same, between
  // the runs too, so the first is copied whole, from the first run to the last.
  const auto span = static_cast<std::size_t>(right - left);
  for (int dy = top + 1; dy < bottom; ++dy) {
    uint32_t* out = target + static_cast<std::ptrdiff_t>(area_.y + dy) * pitch + area_.x;
    std::memcpy(out + left, first_row + left, span * sizeof(uint32_t));
  }
  return {area_.x + left, area_.y + top, right - left, bottom - top};
}

std::optional<PicturePart> PartShowing(const Rect& area, const Rect& target) {
  const Rect shown = Intersection(area, target);
  if (IsEmpty(shown)) return std::nullopt;
  const auto top_left = PixelUnder(area, shown.x, shown.y);
  const auto bottom_right = PixelUnder(area, shown.x + shown.w - 1, shown.y + shown.h - 1);
  if (!top_left || !bottom_right) return std::nullopt;
  return PicturePart{top_left->y, bottom_right->y, top_left->x, bottom_right->x};
}

void ScalePicture(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                  uint32_t* target, int pitch) {
  ScalePicturePart(frame_buffer, colours, area, target, pitch, PicturePart{});
}

}  // namespace tw::hosts
