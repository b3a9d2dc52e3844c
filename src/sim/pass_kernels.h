// SPDX-License-Identifier: MIT
// What the fast passes share: the scene read as words, the draw of a move
// into both screens, the colours of the liquid and gas forms, the general
// rules turned into tables at compile time (so that a pass looks a move up
// instead of branching on data no predictor foresees), and a test for a
// multiple of a period known only at run time without a division.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/screen.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/step_state.h"

namespace tw {

// A pass's screens and positions, on locals whose address is never taken:
// the scene is bytes, and a byte store may alias anything else.
struct PassLocals {
  uint8_t* scene;
  uint8_t* display;
  int16_t* xs;
  int16_t* ys;
};

inline PassLocals LocalsOf(const StepState& c) {
  return {c.scene, c.display, c.particle_x, c.particle_y};
}

// The offset of (x, y), for a position a pass has checked lies on the
// picture: neither coordinate is negative, so both widen without a sign.
[[gnu::always_inline]] inline std::size_t PixelOffset(int16_t x, int16_t y) {
  return std::size_t{static_cast<uint16_t>(x)} +
         std::size_t{kScreenWidth} * std::size_t{static_cast<uint16_t>(y)};
}

// The same for coordinates a pass holds as 32-bit values: 32-bit unsigned
// arithmetic widens to the offset for free.
[[gnu::always_inline]] inline std::size_t PixelOffset(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) + uint32_t{kScreenWidth} * static_cast<uint32_t>(y);
}

// Bytes at, at + 1, at + 2 and at + 3 as the low to the high byte of a word.
[[gnu::always_inline]] inline uint32_t FourPixels(const uint8_t* at) {
  uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

[[gnu::always_inline]] constexpr bool FreeIn(uint32_t pixels, int byte) {
  return (pixels & 0xFFu << (8 * byte)) == 0;
}

[[gnu::always_inline]] constexpr unsigned OccupiedIn(uint32_t pixels, int byte) {
  return FreeIn(pixels, byte) ? 0u : 1u;
}

// Bit k: byte k of `pixels` is not 0, for the four or eight bytes at once.
// The high bit of each byte is set where the byte is not 0 (its low seven
// bits carry into it, or it was set), and one multiply gathers the high
// bits, each shifted to its place by one of the multiplier's bits and none
// carrying.
[[gnu::always_inline]] constexpr unsigned OccupiedBytes(uint32_t pixels) {
  constexpr uint32_t kLow = 0x7F7F7F7Fu;
  const uint32_t high = (((pixels & kLow) + kLow) | pixels) & ~kLow;
  return ((high >> 7) * 0x01020408u) >> 24;
}

[[gnu::always_inline]] constexpr unsigned OccupiedBytes(uint64_t pixels) {
  constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t high = (((pixels & kLow) + kLow) | pixels) & ~kLow;
  return static_cast<unsigned>(((high >> 7) * 0x0102040810204080u) >> 56);
}

// The eight neighbours of the pixel at `from` (columns 1..318, rows 1..198)
// as bits, bit k set when the neighbour is occupied, in the order above-left,
// above, above-right, left, right, below-left, below, below-right: the three
// rows read as words. The row below is read from two columns left, which
// keeps the last row's word inside the picture.
#if defined(__SSE2__)
// The words side by side in one vector, compared with 0 at once: bit b of
// the mask is set when byte b is free, bytes 0-2 the row above, 4 and 6 the
// sides, 9-11 the row below; a table turns the mask into the bits.
struct NeighbourBits {
  uint8_t of_free_mask[1u << 12];
};

constexpr NeighbourBits MakeNeighbourBits() {
  constexpr unsigned kByteOf[8] = {0, 1, 2, 4, 6, 9, 10, 11};
  NeighbourBits table{};
  for (unsigned mask = 0; mask < (1u << 12); ++mask) {
    unsigned occupied = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if ((mask >> kByteOf[k] & 1u) == 0) occupied |= 1u << k;
    }
    table.of_free_mask[mask] = static_cast<uint8_t>(occupied);
  }
  return table;
}
inline constexpr NeighbourBits kNeighbourBits = MakeNeighbourBits();

[[gnu::always_inline]] inline int WordAt(const uint8_t* at) {
  int word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

[[gnu::always_inline]] inline unsigned NeighboursAt(const uint8_t* scene, std::size_t from) {
  const __m128i above = _mm_cvtsi32_si128(WordAt(scene + from - kScreenWidth - 1));
  const __m128i row = _mm_cvtsi32_si128(WordAt(scene + from - 1));
  const __m128i below = _mm_cvtsi32_si128(WordAt(scene + from + kScreenWidth - 2));
  const __m128i rows = _mm_unpacklo_epi64(_mm_unpacklo_epi32(above, row), below);
  const auto free = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(rows, __m128i{})));
  return kNeighbourBits.of_free_mask[free & 0xFFFu];
}
#else
// Packed into one word without the pixel itself, so that one OccupiedBytes
// tests them all.
[[gnu::always_inline]] inline unsigned NeighboursAt(const uint8_t* scene, std::size_t from) {
  const uint64_t above = FourPixels(scene + from - kScreenWidth - 1) & 0xFFFFFFu;
  const uint32_t row = FourPixels(scene + from - 1);
  const uint64_t sides = (row & 0xFFu) | (row >> 8 & 0xFF00u);
  const uint64_t below = FourPixels(scene + from + kScreenWidth - 2) >> 8;
  return OccupiedBytes(above | sides << 24 | below << 40);
}
#endif

// What a particle on the last row but one has below its lower diagonals'
// row: what GetPixel gives off the picture.
inline constexpr uint8_t kNoRowBelow[4] = {kOffPictureValue, kOffPictureValue, kOffPictureValue,
                                           kOffPictureValue};

// The colour a liquid or gas particle is drawn in after its move: it depends
// only on whether the move marked it hit, once its index has fixed the two
// choices.
struct LiquidColours {
  uint8_t hit;
  uint8_t unhit;
};

constexpr LiquidColours ColoursFor(bool marked, bool color_on_hit) {
  const uint8_t unhit = marked ? kMarkedColour : kParticleColour;
  return {color_on_hit ? kMarkedColour : unhit, unhit};
}

// The erase at `from` and the draw at `to`, into the scene and, outside the
// smoothed view, the display.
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

// SidewaysRule with gravity for every combination of its inputs: left
// occupied (bit 0), below-left occupied (bit 1), right occupied (bit 2),
// below-right occupied (bit 3), sway_left (bit 4). sway_left always toggles.
struct SidewaysTable {
  int8_t step[32];
  bool leaves_occupied[32];  // the move is away from an occupied side
};

constexpr SidewaysTable MakeSidewaysTable() {
  SidewaysTable table{};
  for (int k = 0; k < 32; ++k) {
    const bool left_free = (k & 1) == 0;
    const bool right_free = (k & 4) == 0;
    bool sway_left = (k & 16) != 0;
    const int step =
        SidewaysRule(left_free, right_free, (k & 2) == 0, (k & 8) == 0, true, sway_left);
    table.step[k] = static_cast<int8_t>(step);
    table.leaves_occupied[k] = LeavesOccupied(step, left_free, right_free);
  }
  return table;
}
inline constexpr SidewaysTable kSideways = MakeSidewaysTable();

// sway_left as the bit it sets in the table's index: a pass that keeps it so
// inverts it with an exclusive or.
inline constexpr unsigned kSwayBit = 16;

// The sides are bytes 0 and 2 of `sides`, the diagonals bytes 1 and 3 of
// `diagonals`: one word holds all four in the table's order. `sway_bit` is
// kSwayBit or 0.
[[gnu::always_inline]] inline unsigned SidewaysIndexOfBit(uint32_t sides, uint32_t diagonals,
                                                          unsigned sway_bit) {
  return OccupiedBytes((sides & 0x00FF00FFu) | (diagonals & 0xFF00FF00u)) | sway_bit;
}

[[gnu::always_inline]] inline unsigned SidewaysIndex(uint32_t sides, uint32_t diagonals,
                                                     bool sway_left) {
  return SidewaysIndexOfBit(sides, diagonals, kSwayBit * unsigned{sway_left});
}

// A flag as the bit it sets in a gas move's index (bit 2): a pass that keeps
// its alternation flags so inverts one with an exclusive or and builds an
// index with a sum.
inline constexpr unsigned kFlagBit = 4;

// The gas rules as tables: the vertical move (GasVerticalRule) for above free
// (bit 0), below free (bit 1) and gas_rise (bit 2); the sideways move
// without gravity (SidewaysRule), where the diagonals never matter, for left
// free (bit 0), right free (bit 1) and sway_left (bit 2). And for each row of
// the picture, kFlagBit when it is a multiple of 5 and 0 otherwise, looked up
// instead of multiplied: one table, so a pass keeps one address for all.
struct GasMoves {
  int8_t dy[8];
  int16_t offset[8];  // dy rows, in bytes
  bool blocked[8];    // the first way was occupied: MarkHit
  int8_t dx[8];
  bool leaves_occupied[8];  // marks it hit too, with hit colouring on
  uint8_t row_flag_bit[kScreenHeight];
};

constexpr GasMoves MakeGasMoves() {
  GasMoves table{};
  for (int k = 0; k < 8; ++k) {
    const bool a_free = (k & 1) != 0;  // above, or left
    const bool b_free = (k & 2) != 0;  // below, or right
    bool gas_rise = (k & 4) != 0;
    bool blocked = false;
    const int dy = GasVerticalRule(a_free, b_free, gas_rise, blocked);
    table.dy[k] = static_cast<int8_t>(dy);
    table.offset[k] = static_cast<int16_t>(kScreenWidth * dy);
    table.blocked[k] = blocked;
    bool sway_left = (k & 4) != 0;
    const int step = SidewaysRule(a_free, b_free, false, false, false, sway_left);
    table.dx[k] = static_cast<int8_t>(step);
    table.leaves_occupied[k] = LeavesOccupied(step, a_free, b_free);
  }
  for (int row = 0; row < kScreenHeight; ++row) {
    table.row_flag_bit[row] = static_cast<uint8_t>(row % 5 == 0 ? kFlagBit : 0);
  }
  return table;
}
inline constexpr GasMoves kGasMoves = MakeGasMoves();

// A sum rather than bits or-ed together: it folds into address arithmetic.
[[gnu::always_inline]] inline unsigned GasIndexOfBit(bool a_free, bool b_free, unsigned flag_bit) {
  return unsigned{a_free} + 2 * unsigned{b_free} + flag_bit;
}

// The same index from a flag kept as a bool, or-ed together: the fire pass
// measured slower with the sum in its loop, with as many instructions.
[[gnu::always_inline]] inline unsigned GasIndex(bool a_free, bool b_free, bool flag) {
  return unsigned{a_free} | unsigned{b_free} << 1 | unsigned{flag} << 2;
}

// Whether a signed 16-bit value is a multiple of k (1..20), without a
// division. The value is first moved up by a multiple of k of at least
// 2^15, so that it is positive and below 2^17 and a multiple of k exactly
// when the value was (0 and negative multiples included). With
// f = ceil(2^32 / k), a value m below 2^17 is a multiple of k exactly when
// m * f, modulo 2^32, is below f: the product's low 32 bits are the fraction
// of m / k scaled up, and 2^32 >= 2^17 * k keeps the rounding error under one
// step of it. For k = 1, f is 2^32, which wraps to 0, and the test holds for
// every value.
class MultipleTest {
 public:
  explicit constexpr MultipleTest(int32_t k)
      : factor_(static_cast<uint32_t>(uint64_t{0xFFFFFFFFu} / static_cast<uint32_t>(k) + 1)),
        offset_(static_cast<uint32_t>(k * ((32768 + k - 1) / k))) {}

  [[gnu::always_inline]] constexpr bool Holds(int16_t value) const {
    const uint32_t moved = static_cast<uint32_t>(int32_t{value}) + offset_;
    return moved * factor_ <= factor_ - 1;
  }

 private:
  uint32_t factor_;
  uint32_t offset_;
};

// Whether a row is a multiple of 5. WebAssembly keeps `% 5` a remainder for
// the browser to work out, a longer sequence than this test's multiply.
inline constexpr MultipleTest kMultipleOf5{5};

}  // namespace tw
