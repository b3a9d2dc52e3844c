// One particle's step in plain liquid mode (gravity on, no boiling, no fire)
// on local variables, for a particle in columns 1..318 and rows 0..198, where
// every probe stays on the picture and in its row. It applies exactly the
// rules of VerticalStep, SidewaysStep and DrawParticle, in their order. The
// scene's bytes around the particle are read as whole words: one for its own
// row, one for the row below.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/screen.h"
#include "platform/array_index.h"
#include "platform/picture_size.h"
#include "sim/particle_drawing.h"

namespace tw {

// Bytes at, at + 1, at + 2 and at + 3 as the low to the high byte of a word.
[[gnu::always_inline]] inline uint32_t FourPixels(const uint8_t* at) {
  uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

[[gnu::always_inline]] inline bool FreeIn(uint32_t pixels, int byte) {
  return ((pixels >> (8 * byte)) & 0xFFu) == 0;
}

// Columns 1..318 and rows 0..198: the probes neither leave the picture nor
// wrap into another row, but for the lower diagonals of a particle falling
// onto the last row.
[[gnu::always_inline]] inline bool ProbesStayInside(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x - 1) <= kScreenWidth - 3 &&
         static_cast<uint16_t>(y) <= kScreenHeight - 2;
}

// The colour a particle is drawn in after its move: it depends only on
// whether the move marked it hit, once its index has fixed the two choices.
struct LiquidColours {
  uint8_t hit;
  uint8_t unhit;
};

inline LiquidColours ColoursFor(bool marked, bool color_on_hit) {
  const uint8_t unhit = marked ? kMarkedColour : kParticleColour;
  return {color_on_hit ? kMarkedColour : unhit, unhit};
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

// The sideways part from the pixel the particle reached, given its side
// and lower diagonal pixels.
constexpr int SidewaysChoice(bool left_free, bool right_free, bool below_left_free,
                             bool below_right_free, bool sway_left) {
  if (left_free != right_free) return left_free ? -1 : 1;
  if (!left_free) return 0;
  if (sway_left) return below_right_free ? 1 : (below_left_free ? -1 : 0);
  return below_left_free ? -1 : (below_right_free ? 1 : 0);
}

// SidewaysChoice for every combination of its five inputs, bit 0 the first,
// so that a pass looks the step up instead of branching on data it cannot
// predict.
struct SidewaysTable {
  int8_t step[32];
  bool leaves_occupied[32];  // the move is away from an occupied side
};

constexpr SidewaysTable MakeSidewaysTable() {
  SidewaysTable table{};
  for (int k = 0; k < 32; ++k) {
    const bool left_free = (k & 1) != 0;
    const bool right_free = (k & 2) != 0;
    const int step =
        SidewaysChoice(left_free, right_free, (k & 4) != 0, (k & 8) != 0, (k & 16) != 0);
    table.step[k] = static_cast<int8_t>(step);
    table.leaves_occupied[k] = step != 0 && (step > 0 ? !left_free : !right_free);
  }
  return table;
}
inline constexpr SidewaysTable kSideways = MakeSidewaysTable();

template <bool kSmooth>
[[gnu::always_inline]] inline void DrawMove(uint8_t* scene, uint8_t* display, std::size_t from,
                                            std::size_t to, uint8_t colour) {
  scene[from] = kFreeColour;
  scene[to] = colour;
  if constexpr (!kSmooth) {
    display[from] = kFreeColour;
    display[to] = colour;
  }
}

// What a particle fallen onto the last row has below its diagonals.
inline constexpr uint8_t kNoRowBelow[4] = {kOffPictureValue, kOffPictureValue, kOffPictureValue,
                                           kOffPictureValue};

// The whole move of particle (x, y), without a branch on the scene: `row`
// and `below` are the words at from - 1 and from + 318. A falling particle
// probes its sides in the row below and its diagonals in the row under that.
[[gnu::always_inline]] inline LiquidMove DecideLiquidMove(const uint8_t* scene, int16_t x,
                                                          int16_t y, uint32_t row, uint32_t below,
                                                          bool sway_left, LiquidColours colours) {
  const std::size_t from = At(x + kScreenWidth * y);
  const bool falls = FreeIn(below, 2);
  const uint8_t* lower_at =
      y < kScreenHeight - 2 ? scene + from + 2 * kScreenWidth - 2 : kNoRowBelow;
  const uint32_t lower = FourPixels(lower_at);
  // Left at byte 0, right at byte 2; the diagonals at bytes 1 and 3.
  const uint32_t sides = falls ? below >> 8 : row;
  const uint32_t diagonals = falls ? lower : below;
  const unsigned k = unsigned{FreeIn(sides, 0)} | unsigned{FreeIn(sides, 2)} << 1 |
                     unsigned{FreeIn(diagonals, 1)} << 2 | unsigned{FreeIn(diagonals, 3)} << 3 |
                     unsigned{sway_left} << 4;
  const int step = kSideways.step[k];
  const bool hit = !falls || kSideways.leaves_occupied[k];
  const int down = falls ? 1 : 0;
  const auto to =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + kScreenWidth * down + step);
  return {from,
          to,
          hit ? colours.hit : colours.unhit,
          static_cast<int16_t>(step),
          static_cast<int16_t>(down),
          !falls && step == 0};
}

}  // namespace tw
