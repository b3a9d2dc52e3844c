// SPDX-License-Identifier: MIT
// One particle's step in plain liquid mode (gravity on, no boiling, no fire)
// on local variables, for a particle in columns 1..318 and rows 0..198, where
// every probe stays on the picture and in its row. It applies exactly the
// rules of VerticalStep, SidewaysStep and DrawParticle, in their order. The
// scene's bytes around the particle are read as whole words: one for its own
// row, one for the row below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "platform/array_index.h"
#include "platform/picture_size.h"
#include "sim/pass_kernels.h"

namespace tw {

// Columns 1..318 and rows 0..198: the probes neither leave the picture nor
// wrap into another row, but for the lower diagonals of a particle falling
// onto the last row.
[[gnu::always_inline]] inline bool ProbesStayInside(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x - 1) <= kScreenWidth - 3 &&
         static_cast<uint16_t>(y) <= kScreenHeight - 2;
}

// Where a particle goes and how it is drawn there.
struct LiquidMove {
  std::size_t from;  // the pixel erased
  std::size_t to;    // the pixel drawn
  uint8_t colour;
  int16_t dx;
  int16_t dy;
  // Did not move. With the same pixels around it, the same colour rules and
  // its own pixel and display pixel as it drew them, it would not move or
  // change anything in the next pass either: this does not depend on
  // sway_left, since it either has no free side or both diagonals are
  // occupied.
  bool rests;
};

// The move of particle (x, y) when it falls (kFalls) or not, as the pixel
// below it says: `row` and `below` are the words at from - 1 and from + 318.
// A falling particle probes its sides in the row below and its diagonals in
// the row under that. `sway_bit` is kSwayBit while sway_left holds, else 0.
template <bool kFalls>
[[gnu::always_inline]] inline LiquidMove LiquidMoveWhen(const uint8_t* scene, int16_t x, int16_t y,
                                                        uint32_t row, uint32_t below,
                                                        unsigned sway_bit, LiquidColours colours) {
  const std::size_t from = PixelOffset(x, y);
  // Left at byte 0, right at byte 2; the diagonals at bytes 1 and 3.
  uint32_t sides = row;
  uint32_t diagonals = below;
  if constexpr (kFalls) {
    const uint8_t* lower_at =
        y < kScreenHeight - 2 ? scene + from + 2 * kScreenWidth - 2 : kNoRowBelow;
    sides = below >> 8;
    diagonals = FourPixels(lower_at);
  }
  const unsigned k = SidewaysIndexOfBit(sides, diagonals, sway_bit);
  const int step = kSideways.step[k];
  const bool hit = !kFalls || kSideways.leaves_occupied[k];
  constexpr int kDown = kFalls ? 1 : 0;
  const auto to =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + kScreenWidth * kDown + step);
  return {from,
          to,
          hit ? colours.hit : colours.unhit,
          static_cast<int16_t>(step),
          static_cast<int16_t>(kDown),
          !kFalls && step == 0};
}

// The whole move of particle (x, y), whichever way the pixel below says.
[[gnu::always_inline]] inline LiquidMove DecideLiquidMove(const uint8_t* scene, int16_t x,
                                                          int16_t y, uint32_t row, uint32_t below,
                                                          bool sway_left, LiquidColours colours) {
  const unsigned sway_bit = kSwayBit * unsigned{sway_left};
  return FreeIn(below, 2) ? LiquidMoveWhen<true>(scene, x, y, row, below, sway_bit, colours)
                          : LiquidMoveWhen<false>(scene, x, y, row, below, sway_bit, colours);
}

}  // namespace tw
