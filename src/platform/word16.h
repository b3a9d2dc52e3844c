// SPDX-License-Identifier: MIT
// The machine's 16-bit word: the system does its particle and pixel arithmetic
// in signed 16-bit integers that wrap in two's complement. C++ would make a
// silent int16_t overflow undefined, so every wrap goes through Wrap16.
#pragma once

#include <cstdint>

namespace tw {

// Reduces a wider result to a 16-bit word, wrapping modulo 65536.
constexpr int16_t Wrap16(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

// A test for a multiple of k that holds for 0 and negative multiples; k != 0.
constexpr bool IsMultipleOf(int32_t value, int32_t k) {
  return value % k == 0;
}

}  // namespace tw
