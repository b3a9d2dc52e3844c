// SPDX-License-Identifier: MIT
// Which parts of the picture look different from the picture on the screen:
// a pixel holds another index, or the palette gave an index it holds another
// colour. The glow cycle changes one palette entry every frame, and a
// settled run or a pouring stream changes a few pixels in a few places, so
// most frames change a short span of a few rows only.
#pragma once

#include <array>
#include <cstdint>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

// The frame buffer and palette registers as last shown.
struct ShownPicture {
  std::array<uint8_t, kScreenWidth * kScreenHeight> frame{};
  std::array<uint8_t, 768> palette{};
};

// Per row, the columns from the first to the last that changed; none when
// first > last.
struct ChangedRows {
  std::array<int16_t, kScreenHeight> first{};
  std::array<int16_t, kScreenHeight> last{};
  bool any = false;

  ChangedRows() {
    first.fill(kScreenWidth);
    last.fill(-1);
  }
  bool Changed(int y) const {
    return first[static_cast<std::size_t>(y)] <= last[static_cast<std::size_t>(y)];
  }
  void Include(int y, int from, int to);
};

// Finer: within the changed rows, the runs of pixels that look different,
// row by row and left to right. Runs at most kJoinedGap pixels apart are one
// run, as drawing the few pixels between costs less than another run.
struct ChangedRun {
  int16_t row = 0;
  int16_t first = 0;
  int16_t last = 0;
};
struct ChangedRuns {
  static constexpr int kJoinedGap = 8;
  // The most there can be: a run and the gap after it take at least
  // kJoinedGap + 2 pixels of a row, but the last run.
  static constexpr std::size_t kMost = kScreenHeight * ((kScreenWidth - 1) / (kJoinedGap + 2) + 1);
  std::array<ChangedRun, kMost> runs;
  std::size_t count = 0;
};

// What of `frame` with `palette` differs from `shown`, all of it when
// `everything`; `shown` becomes the new picture. With `runs`, they are
// found too (every row whole when everything changed).
ChangedRows TakeChangedRows(const uint8_t* frame, const uint8_t* palette, bool everything,
                            ShownPicture& shown, ChangedRuns* runs = nullptr);

}  // namespace tw::hosts
