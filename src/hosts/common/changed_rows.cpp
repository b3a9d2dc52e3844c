// SPDX-License-Identifier: MIT
#include "hosts/common/changed_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tw::hosts {

namespace {

constexpr std::size_t kRow = kScreenWidth;
constexpr std::size_t kFrame = kRow * kScreenHeight;
// More palette entries changed than this (a new palette), and the picture is
// not searched for them: nearly every pixel shows one.
constexpr std::size_t kFewEntries = 8;

// Marks where the picture holds the index, found by searching the frame for
// it, which is fast for an index held in few places, as the tracer's glow.
void MarkWhereHeld(uint8_t index, const uint8_t* frame, ChangedRows& rows) {
  std::size_t from = 0;
  while (from < kFrame) {
    const void* found = std::memchr(frame + from, index, kFrame - from);
    if (found == nullptr) return;
    const auto at = static_cast<std::size_t>(static_cast<const uint8_t*>(found) - frame);
    const std::size_t row = at / kRow;
    const uint8_t* line = frame + row * kRow;
    std::size_t last = kRow - 1;
    while (line[last] != index) --last;
    rows.Include(static_cast<int>(row), static_cast<int>(at % kRow), static_cast<int>(last));
    from = (row + 1) * kRow;
  }
}

// The first and last columns where two rows differ; false when they are
// equal, as most rows are, which one comparison of the whole row finds out.
bool DifferingSpan(const uint8_t* now, const uint8_t* before, int& first, int& last) {
  if (std::memcmp(now, before, kRow) == 0) return false;
  std::size_t left = 0;
  while (now[left] == before[left]) ++left;
  std::size_t right = kRow - 1;
  while (now[right] == before[right]) --right;
  first = static_cast<int>(left);
  last = static_cast<int>(right);
  return true;
}

}  // namespace

void ChangedRows::Include(int y, int from, int to) {
  auto& row_first = first[static_cast<std::size_t>(y)];
  auto& row_last = last[static_cast<std::size_t>(y)];
  row_first = static_cast<int16_t>(std::min<int>(row_first, from));
  row_last = static_cast<int16_t>(std::max<int>(row_last, to));
  any = true;
}

ChangedRows TakeChangedRows(const uint8_t* frame, const uint8_t* palette, bool everything,
                            ShownPicture& shown) {
  ChangedRows rows;
  std::size_t entries_changed = 0;
  for (std::size_t i = 0; i < 256 && !everything; ++i) {
    if (std::memcmp(palette + 3 * i, shown.palette.data() + 3 * i, 3) == 0) continue;
    if (++entries_changed > kFewEntries) {
      everything = true;
      break;
    }
    MarkWhereHeld(static_cast<uint8_t>(i), frame, rows);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* now = frame + static_cast<std::size_t>(y) * kRow;
    uint8_t* before = shown.frame.data() + static_cast<std::size_t>(y) * kRow;
    int first = 0;
    int last = kScreenWidth - 1;
    if (everything || DifferingSpan(now, before, first, last)) {
      rows.Include(y, first, last);
      std::memcpy(before + first, now + first, static_cast<std::size_t>(last - first + 1));
    }
  }
  std::memcpy(shown.palette.data(), palette, shown.palette.size());
  return rows;
}

}  // namespace tw::hosts
