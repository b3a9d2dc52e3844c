// SPDX-License-Identifier: MIT
#include "hosts/common/changed_rows.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/byte_compare.h"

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
  if (!BytesDiffer(now, before, kRow)) return false;
  std::size_t left = 0;
  while (now[left] == before[left]) ++left;
  std::size_t right = kRow - 1;
  while (now[right] == before[right]) --right;
  first = static_cast<int>(left);
  last = static_cast<int>(right);
  return true;
}

// The palette entries that now give another colour, few (or the whole
// picture changed and nothing is searched).
struct Recoloured {
  std::array<uint8_t, kFewEntries> entries{};
  std::size_t count = 0;
  std::array<bool, 256> is{};
};

uint64_t Word(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

// The high bit of every byte of `word` that is 0, and no other bit.
uint64_t ZeroBytes(uint64_t word) {
  return ~(((word & kLows) + kLows) | word | kLows);
}

// The high bit of every one of eight pixels that looks different: it holds
// another entry, or one that was recoloured.
uint64_t DifferentPixels(uint64_t now, uint64_t before, const Recoloured& recoloured) {
  uint64_t different = ~ZeroBytes(now ^ before) & ~kLows;
  for (std::size_t i = 0; i < recoloured.count; ++i) {
    different |= ZeroBytes(now ^ (kOnes * recoloured.entries[i]));
  }
  return different;
}

// The runs of pixels of one row that look different, columns first..last,
// found eight pixels at a time.
static_assert(ChangedRuns::kJoinedGap >= 7, "the pixels of a word must make one run");
void FindRuns(const uint8_t* now, const uint8_t* before, int row, int first, int last,
              const Recoloured& recoloured, ChangedRuns& runs) {
  int run_first = -1;
  int run_last = -1;
  const auto include = [&](int x) {
    if (run_first >= 0 && x - run_last > ChangedRuns::kJoinedGap) {
      runs.runs[runs.count++] = {static_cast<int16_t>(row), static_cast<int16_t>(run_first),
                                 static_cast<int16_t>(run_last)};
      run_first = -1;
    }
    if (run_first < 0) run_first = x;
    run_last = x;
  };
  int x = first;
  for (; x + 8 <= last + 1; x += 8) {
    const uint64_t different = DifferentPixels(Word(now + x), Word(before + x), recoloured);
    if (different == 0) continue;
    // Pixels of one word are closer than runs that are joined: the first and
    // the last that look different stand for all of them. In memory order,
    // the lowest byte comes first on a little-endian machine.
    const int low = std::countr_zero(different) / 8;
    const int high = 7 - std::countl_zero(different) / 8;
    if constexpr (std::endian::native == std::endian::little) {
      include(x + low);
      include(x + high);
    } else {
      include(x + 7 - high);
      include(x + 7 - low);
    }
  }
  for (; x <= last; ++x) {
    const auto at = static_cast<std::size_t>(x);
    if (now[at] != before[at] || recoloured.is[now[at]]) include(x);
  }
  if (run_first >= 0) {
    runs.runs[runs.count++] = {static_cast<int16_t>(row), static_cast<int16_t>(run_first),
                               static_cast<int16_t>(run_last)};
  }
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
                            ShownPicture& shown, ChangedRuns* runs) {
  ChangedRows rows;
  Recoloured recoloured;
  for (std::size_t i = 0; i < 256 && !everything; ++i) {
    if (std::memcmp(palette + 3 * i, shown.palette.data() + 3 * i, 3) == 0) continue;
    if (recoloured.count == kFewEntries) {
      everything = true;
      break;
    }
    recoloured.entries[recoloured.count++] = static_cast<uint8_t>(i);
    recoloured.is[i] = true;
    MarkWhereHeld(static_cast<uint8_t>(i), frame, rows);
  }
  if (runs != nullptr) runs->count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* now = frame + static_cast<std::size_t>(y) * kRow;
    uint8_t* before = shown.frame.data() + static_cast<std::size_t>(y) * kRow;
    int first = 0;
    int last = kScreenWidth - 1;
    if (everything || DifferingSpan(now, before, first, last)) rows.Include(y, first, last);
    if (!rows.Changed(y)) continue;
    first = rows.first[static_cast<std::size_t>(y)];
    last = rows.last[static_cast<std::size_t>(y)];
    if (runs != nullptr && everything) {
      runs->runs[runs->count++] = {static_cast<int16_t>(y), 0, kScreenWidth - 1};
    } else if (runs != nullptr) {
      FindRuns(now, before, y, first, last, recoloured, *runs);
    }
    std::memcpy(before + first, now + first, static_cast<std::size_t>(last - first + 1));
  }
  std::memcpy(shown.palette.data(), palette, shown.palette.size());
  return rows;
}

}  // namespace tw::hosts
