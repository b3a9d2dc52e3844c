// SPDX-License-Identifier: MIT
#include "platform/unsanitized_bytes.h"

#include <cstring>

namespace tw {

namespace {

// Unoptimised, the loops are slower than the C library's calls.
#if defined(__OPTIMIZE__)
constexpr bool kWordLoops = true;
#else
constexpr bool kWordLoops = false;
#endif

constexpr std::size_t kWord = sizeof(uint64_t);
constexpr std::size_t kBlockWords = 32;

}  // namespace

TW_UNSANITIZED bool UnsanitizedBytesDiffer(const uint8_t* a, const uint8_t* b, std::size_t n) {
  if constexpr (!kWordLoops) return std::memcmp(a, b, n) != 0;
  std::size_t k = 0;
  // A block of words told at once, as the runs nearly always are equal.
  for (; k + kBlockWords * kWord <= n; k += kBlockWords * kWord) {
    uint64_t difference = 0;
    for (std::size_t w = 0; w < kBlockWords; ++w) {
      uint64_t wa = 0;
      uint64_t wb = 0;
      __builtin_memcpy(&wa, a + k + w * kWord, kWord);
      __builtin_memcpy(&wb, b + k + w * kWord, kWord);
      difference |= wa ^ wb;
    }
    if (difference != 0) return true;
  }
  uint8_t difference = 0;
  for (; k < n; ++k) difference |= static_cast<uint8_t>(a[k] ^ b[k]);
  return difference != 0;
}

TW_UNSANITIZED void UnsanitizedCopy(uint8_t* to, const uint8_t* from, std::size_t n) {
  if constexpr (!kWordLoops) {
    std::memcpy(to, from, n);
    return;
  }
  std::size_t k = 0;
  for (; k + kWord <= n; k += kWord) {
    uint64_t word = 0;
    __builtin_memcpy(&word, from + k, kWord);
    __builtin_memcpy(to + k, &word, kWord);
  }
  for (; k < n; ++k) to[k] = from[k];
}

namespace {

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;

uint64_t Mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDu;
  h ^= h >> 33;
  return h;
}

}  // namespace

// Eight lanes, each a multiply by an odd number after an add: each step is
// one to one, so a lane that differs goes on differing, and the lanes keep
// the multiplier busy while the bytes stream in.
TW_UNSANITIZED uint64_t UnsanitizedDigest(uint64_t seed, const uint8_t* a, std::size_t n) {
  constexpr std::size_t kLanes = 8;
  uint64_t lanes[kLanes];
  for (std::size_t l = 0; l < kLanes; ++l) lanes[l] = seed + l;
  std::size_t k = 0;
  for (; k + kLanes * kWord <= n; k += kLanes * kWord) {
    for (std::size_t l = 0; l < kLanes; ++l) {
      uint64_t word = 0;
      __builtin_memcpy(&word, a + k + l * kWord, kWord);
      lanes[l] = (lanes[l] + word) * kOdd;
    }
  }
  uint64_t h = Mixed(seed ^ n);
  for (; k < n; ++k) h = (h + a[k]) * kOdd;
  for (const uint64_t lane : lanes) h = Mixed(h ^ Mixed(lane));
  return h;
}

}  // namespace tw
