// SPDX-License-Identifier: MIT
#include "script_expansion.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <random>
#include <string_view>
#include <vector>

namespace tw::fuzz {

namespace {

// A count prefix of 24 bits, read by ExpansionCount and ExpandScript and written by
// MutateExpansion, so all three must agree on it.
constexpr std::size_t kCountBytes = 3;

}  // namespace

std::size_t ExpansionCount(const uint8_t* data, std::size_t size, int largest_exponent) {
  const auto byte = [&](std::size_t i) -> uint32_t { return i < size ? data[i] : 0u; };
  const uint32_t bits = byte(0) | (byte(1) << 8) | (byte(2) << 16);
  // The cap also keeps the shifts below in range. Bytes 0B 00 00 are binary 1011: two low ones
  // give exponent 2, the clear bit is skipped, the next two bits are 01, and the count is 4 | 1 =
  // 5.
  const auto exponent = static_cast<unsigned>(std::min(std::countr_one(bits), largest_exponent));
  const uint32_t low = (bits >> (exponent + 1)) & ((uint32_t{1} << exponent) - 1u);
  return (std::size_t{1} << exponent) | low;
}

std::string ExpandScript(const uint8_t* data, std::size_t size, const ExpansionLimits& limits) {
  const std::size_t copies = ExpansionCount(data, size, limits.largest_exponent);
  // An input shorter than the count leaves an empty text, not a negative length.
  const std::size_t skip = std::min(size, kCountBytes);
  std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);
  std::string_view head;
  std::string_view tail;
  // With a single NUL, the text before it is the head, the rest is the template and the tail stays
  // empty.
  if (const std::size_t first = text.find('\0'); first != std::string_view::npos) {
    head = text.substr(0, first);
    text.remove_prefix(first + 1);
    if (const std::size_t second = text.find('\0'); second != std::string_view::npos) {
      tail = text.substr(second + 1);
      text = text.substr(0, second);
    }
  }
  // The template's pieces between its '#'s, found once; each copy is the
  // pieces with its number between them.
  std::vector<std::string_view> pieces;
  // The last piece is added even when empty, so there is always one more piece than '#': "a#b#"
  // gives "a", "b" and "".
  for (std::size_t at = text.find('#');; at = text.find('#')) {
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  std::size_t fixed_bytes = 0;
  for (const std::string_view piece : pieces) fixed_bytes += piece.size();
  std::string script(head);
  char digits[24];
  for (std::size_t copy = 1; copy <= copies; ++copy) {
    const auto end = std::to_chars(digits, digits + sizeof digits, copy);
    const std::string_view number(digits, static_cast<std::size_t>(end.ptr - digits));
    const std::size_t line = fixed_bytes + number.size() * (pieces.size() - 1);
    // Checked before anything is appended, with room kept for the tail, so no copy is cut short.
    // Later copies are never shorter, so stopping here skips none that would fit. Head and tail go
    // in whatever the limit.
    if (script.size() + line + tail.size() > limits.largest_bytes) break;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) script += number;
      script += pieces[i];
    }
  }
  script += tail;
  return script;
}

std::size_t MutateExpansion(uint8_t* data, std::size_t size, std::size_t max_size,
                            unsigned int entropy, const ExpansionLimits& limits,
                            ExpansionRawMutator raw_mutate) {
  if (max_size < kCountBytes) return raw_mutate(data, size, max_size);
  // Does something only when the input is shorter than the count; the text then starts empty.
  std::fill(data + std::min(size, kCountBytes), data + kCountBytes, uint8_t{0});
  const std::size_t text = std::max(size, kCountBytes) - kCountBytes;
  const std::size_t mutated =
      raw_mutate(data + kCountBytes, text, max_size - kCountBytes) + kCountBytes;
  // The trailing zeros of one draw give the exponent's halvings, each one
  // half as likely as the one below; another draw the doublings within one;
  // a third the low bits of the count.
  std::minstd_rand random(entropy);
  // The generator never yields 0, so the draw has a set bit and at most 31 trailing zeros.
  const auto draw = static_cast<uint32_t>(random()) << 1 | (random() & 1u);
  const int per_halving = std::max(limits.doublings_per_halving, 1);
  // With 3 doublings per halving, two trailing zeros give 6 plus 0 to 2.
  const int drawn = std::countr_zero(draw) * per_halving +
                    static_cast<int>(random() % static_cast<unsigned>(per_halving));
  const auto exponent = static_cast<unsigned>(std::min(drawn, limits.largest_exponent));
  // Shifting past bit `exponent` leaves it clear, which ends the run of ones where ExpansionCount
  // looks for it: exponent 2 ends in 011 and gives 4 to 7 copies.
  const uint32_t low = (static_cast<uint32_t>(random()) << (exponent + 1)) & 0xFFFFFFu;
  const uint32_t bits = ((uint32_t{1} << exponent) - 1u) | low;
  for (std::size_t i = 0; i < kCountBytes; ++i) data[i] = static_cast<uint8_t>(bits >> (8 * i));
  return mutated;
}

}  // namespace tw::fuzz
