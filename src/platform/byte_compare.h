// SPDX-License-Identifier: MIT
// Whether two runs of bytes differ, for the compares of the screens and
// positions with copies of them, nearly always equal: the resting set's and
// the smoothed view's, and the hosts' search for the picture's changed rows.
// Natively the C library's memcmp is the fastest there is; the page's C
// library compares byte by byte, which made the compare most of a resting
// frame there, so it compares sixteen bytes at once instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tw {

inline constexpr std::size_t kCompareBlock = 64;

// Sixteen bytes: one vector register on every target, WebAssembly's
// included.
using CompareLanes = uint64_t __attribute__((vector_size(16)));

// Whether the kBytes bytes at a and b differ, told once for all of them.
template <std::size_t kBytes>
[[gnu::always_inline]] inline bool LanesOfDiffer(const uint8_t* a, const uint8_t* b) {
  CompareLanes difference{};
#pragma GCC unroll 16
  for (std::size_t k = 0; k < kBytes; k += sizeof(CompareLanes)) {
    CompareLanes wa{};
    CompareLanes wb{};
    std::memcpy(&wa, a + k, sizeof wa);
    std::memcpy(&wb, b + k, sizeof wb);
    difference |= wa ^ wb;
  }
  return (difference[0] | difference[1]) != 0;
}

// Whether the kCompareBlock bytes at a and b differ.
[[gnu::always_inline]] inline bool BlocksDiffer(const uint8_t* a, const uint8_t* b) {
  return LanesOfDiffer<kCompareBlock>(a, b);
}

// Whether the n bytes at a and b differ: four blocks told at once, as runs
// nearly always are equal, then a block, then byte by byte.
inline bool LanesDiffer(const uint8_t* a, const uint8_t* b, std::size_t n) {
  constexpr std::size_t kGroup = 4 * kCompareBlock;
  std::size_t k = 0;
  for (; k + kGroup <= n; k += kGroup) {
    if (LanesOfDiffer<kGroup>(a + k, b + k)) return true;
  }
  for (; k + kCompareBlock <= n; k += kCompareBlock) {
    if (BlocksDiffer(a + k, b + k)) return true;
  }
  for (; k < n; ++k) {
    if (a[k] != b[k]) return true;
  }
  return false;
}

inline bool BytesDiffer(const uint8_t* a, const uint8_t* b, std::size_t n) {
#if defined(__wasm__)
  return LanesDiffer(a, b, n);
#else
  return std::memcmp(a, b, n) != 0;
#endif
}

}  // namespace tw
