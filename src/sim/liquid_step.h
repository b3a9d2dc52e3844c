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

struct LiquidOutcome {
  std::size_t from;  // the pixel erased
  std::size_t to;    // the pixel drawn
  // Did not move. With the same pixels around it, the same colour rules and
  // its own pixel and display pixel as it drew them, it would not move or
  // change anything in the next pass either: this does not depend on
  // sway_left, since it either has no free side or both diagonals are
  // occupied.
  bool rests;
};

// The pixels a particle at rest depends on, as offsets from its own: its
// own, left, right, below-left, below and below-right. A resting particle is
// walled in by the three it does not read as "free".
inline constexpr int kRestingReads[] = {0, -1, 1, kScreenWidth - 1, kScreenWidth, kScreenWidth + 1};

// The sideways part from the pixel `at` the particle reached, given its side
// and lower diagonal pixels.
struct Sides {
  bool left_free;
  bool right_free;
};

[[gnu::always_inline]] inline int SidewaysChoice(Sides sides, bool below_left_free,
                                                 bool below_right_free, bool sway_left) {
  if (sides.left_free != sides.right_free) return sides.left_free ? -1 : 1;
  if (!sides.left_free) return 0;
  if (sway_left) return below_right_free ? 1 : (below_left_free ? -1 : 0);
  return below_left_free ? -1 : (below_right_free ? 1 : 0);
}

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

// Everything but the walled-in particle that does not fall, which a pass
// tests first (`row` and `below` are the words at from - 1 and from + 318).
template <bool kSmooth>
[[gnu::always_inline]] inline LiquidOutcome LiquidMoveInside(uint8_t* scene, uint8_t* display,
                                                             int16_t* x, int16_t* y, uint32_t row,
                                                             uint32_t below, bool sway_left,
                                                             LiquidColours colours) {
  const std::size_t from = At(*x + kScreenWidth * *y);
  const bool falls = FreeIn(below, 2);
  std::size_t at = from;
  Sides sides{FreeIn(row, 0), FreeIn(row, 2)};
  bool below_left_free = FreeIn(below, 1);
  bool below_right_free = FreeIn(below, 3);
  if (falls) {
    at = from + kScreenWidth;
    sides = {below_left_free, below_right_free};
    // Fallen onto the last row, the particle has nothing below its diagonals.
    const bool has_row_below = *y < kScreenHeight - 2;
    const uint32_t lower = has_row_below ? FourPixels(scene + at + kScreenWidth - 2) : ~0u;
    below_left_free = FreeIn(lower, 1);
    below_right_free = FreeIn(lower, 3);
    *y = static_cast<int16_t>(*y + 1);
  }
  const int step = SidewaysChoice(sides, below_left_free, below_right_free, sway_left);
  // Moving away from an occupied side marks it hit, as falling does not.
  const bool hit = !falls || (step != 0 && sides.left_free != sides.right_free);
  const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + step);
  *x = static_cast<int16_t>(*x + step);
  DrawMove<kSmooth>(scene, display, from, to, hit ? colours.hit : colours.unhit);
  return {from, to, !falls && step == 0};
}

}  // namespace tw
