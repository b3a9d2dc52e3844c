// SPDX-License-Identifier: MIT
// Nearest-neighbour scaling of the 320 x 200 indexed picture into 32-bit
// pixels, for windows drawn without a GPU. Each target pixel shows the
// picture pixel the pointer would find there (PixelUnder), so what the user
// points at is what is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "hosts/common/changed_rows.h"
#include "hosts/common/picture_layout.h"

namespace tw::hosts {

using PixelColours = std::array<uint32_t, 256>;

// Writes the picture into `area` of a target whose rows are `pitch` pixels
// apart; the target must hold the whole area.
void ScalePicture(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                  uint32_t* target, int pitch);

// Picture rows first_row..last_row, columns first_column..last_column.
struct PicturePart {
  int first_row = 0;
  int last_row = kScreenHeight - 1;
  int first_column = 0;
  int last_column = kScreenWidth - 1;
};

// The same for a part of the picture only: it writes the target pixels that
// show the part, and returns where they are (in the target's coordinates,
// empty when no target pixel shows the part).
Rect ScalePicturePart(const uint8_t* frame_buffer, const PixelColours& colours, const Rect& area,
                      uint32_t* target, int pitch, const PicturePart& part);

// The same for many small parts, one row's run of columns each: where every
// picture row and column begins in the area is worked out once per area, so
// a run costs no division.
class RunScaler {
 public:
  void SetArea(const Rect& area);
  // Runs of one picture row, left to right, into the first window row that
  // shows it, which is then copied to the others from the first run to the
  // last: the target must show the picture (as scaled) in those rows
  // between the runs. Returns where they are, all together.
  Rect ScaleRowRuns(const uint8_t* frame_buffer, const PixelColours& colours, uint32_t* target,
                    int pitch, std::span<const ChangedRun> runs) const;

 private:
  Rect area_{};
  bool set_ = false;
  std::array<int, kScreenWidth + 1> column_start_{};
  std::array<int, kScreenHeight + 1> row_start_{};
};

// The part of the picture whose pixels show in `target` (in the same
// coordinates as `area`), none when the target misses the area: scaling it
// writes every pixel of the target that lies in the area.
std::optional<PicturePart> PartShowing(const Rect& area, const Rect& target);

}  // namespace tw::hosts
