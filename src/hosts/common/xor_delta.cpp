// SPDX-License-Identifier: MIT
#include "hosts/common/xor_delta.h"

#include <bit>
#include <cstring>
#include <limits>

namespace tw::hosts {

namespace {

// Equal bytes shorter than this stay inside a literal: a new token's two
// lengths would cost about as much.
constexpr std::size_t kShortestCollapsedRun = 4;

uint64_t Word(const uint8_t* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first position from `pos` on where the blocks differ, or `size`.
std::size_t SkipEqual(const uint8_t* a, const uint8_t* b, std::size_t pos, std::size_t size) {
  while (pos + 8 <= size) {
    const uint64_t differ = Word(a + pos) ^ Word(b + pos);
    if (differ != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                 : std::countl_zero(differ);
      return pos + static_cast<std::size_t>(bit / 8);
    }
    pos += 8;
  }
  while (pos < size && a[pos] == b[pos]) ++pos;
  return pos;
}

uint8_t* PutVarint(uint8_t* out, std::size_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<uint8_t>(value);
  return out;
}

// A length that does not fit a size_t (the page's is 32 bits) is refused.
bool GetVarint(const uint8_t*& in, const uint8_t* end, std::size_t& value) {
  uint64_t bits = 0;
  for (unsigned shift = 0; in < end && shift < 64; shift += 7) {
    const uint8_t byte = *in++;
    bits |= uint64_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) != 0) continue;
    if (bits > std::numeric_limits<std::size_t>::max()) return false;
    value = static_cast<std::size_t>(bits);
    return true;
  }
  return false;
}

void XorInto(uint8_t* target, const uint8_t* a, const uint8_t* b, std::size_t count) {
  std::size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    const uint64_t word = Word(a + k) ^ Word(b + k);
    std::memcpy(target + k, &word, sizeof word);
  }
  for (; k < count; ++k) target[k] = static_cast<uint8_t>(a[k] ^ b[k]);
}

}  // namespace

std::size_t MostXorDeltaBytes(std::size_t size) {
  // Every token but the last covers at least one differing byte and a
  // collapsed run, and neither of its lengths exceeds the size.
  std::size_t length_bytes = 1;
  for (std::size_t rest = size; rest >= 0x80; rest >>= 7) ++length_bytes;
  const std::size_t tokens = size / (1 + kShortestCollapsedRun) + 1;
  return size + tokens * 2 * length_bytes;
}

std::size_t EncodeXorDelta(const uint8_t* now, const uint8_t* before, std::size_t size,
                           uint8_t* out) {
  uint8_t* const start = out;
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t first = SkipEqual(now, before, pos, size);
    if (first == size) break;  // equal to the end: nothing more to say
    std::size_t end = first + 1;
    while (end < size) {
      const std::size_t next = SkipEqual(now, before, end, size);
      if (next == size || next - end >= kShortestCollapsedRun) break;
      end = next + 1;
    }
    out = PutVarint(out, first - pos);
    out = PutVarint(out, end - first);
    XorInto(out, now + first, before + first, end - first);
    out += end - first;
    pos = end;
  }
  return static_cast<std::size_t>(out - start);
}

bool ApplyXorDelta(const uint8_t* delta, std::size_t delta_bytes, uint8_t* target,
                   std::size_t size) {
  const uint8_t* in = delta;
  const uint8_t* const end = delta + delta_bytes;
  std::size_t pos = 0;
  while (in < end) {
    std::size_t zeros = 0;
    std::size_t length = 0;
    if (!GetVarint(in, end, zeros) || !GetVarint(in, end, length)) return false;
    if (zeros > size - pos || length > size - pos - zeros ||
        length > static_cast<std::size_t>(end - in)) {
      return false;
    }
    pos += zeros;
    XorInto(target + pos, target + pos, in, length);
    pos += length;
    in += length;
  }
  return true;
}

}  // namespace tw::hosts
