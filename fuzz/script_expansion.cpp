// SPDX-License-Identifier: MIT
#include "script_expansion.h"

#include <algorithm>
#include <bit>
#include <random>
#include <string_view>

namespace tw::fuzz {

namespace {

constexpr std::size_t kCountBytes = 3;

}  // namespace

std::size_t ExpansionCount(const uint8_t* data, std::size_t size, int largest_exponent) {
  const auto byte = [&](std::size_t i) -> uint32_t { return i < size ? data[i] : 0u; };
  const uint32_t bits = byte(0) | (byte(1) << 8) | (byte(2) << 16);
  const auto exponent = static_cast<unsigned>(std::min(std::countr_one(bits), largest_exponent));
  const uint32_t low = (bits >> (exponent + 1)) & ((uint32_t{1} << exponent) - 1u);
  return (std::size_t{1} << exponent) | low;
}

std::string ExpandScript(const uint8_t* data, std::size_t size, const ExpansionLimits& limits) {
  const std::size_t copies = ExpansionCount(data, size, limits.largest_exponent);
  const std::size_t skip = std::min(size, kCountBytes);
  std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);
  std::string_view head;
  std::string_view tail;
  if (const std::size_t first = text.find('\0'); first != std::string_view::npos) {
    head = text.substr(0, first);
    text.remove_prefix(first + 1);
    if (const std::size_t second = text.find('\0'); second != std::string_view::npos) {
      tail = text.substr(second + 1);
      text = text.substr(0, second);
    }
  }
  std::string script(head);
  for (std::size_t copy = 1; copy <= copies; ++copy) {
    const std::string number = std::to_string(copy);
    std::string line;
    for (const char c : text) {
      if (c == '#') {
        line += number;
      } else {
        line += c;
      }
    }
    if (script.size() + line.size() + tail.size() > limits.largest_bytes) break;
    script += line;
  }
  script += tail;
  return script;
}

std::size_t MutateExpansion(uint8_t* data, std::size_t size, std::size_t max_size,
                            unsigned int entropy, int largest_exponent,
                            ExpansionRawMutator raw_mutate) {
  if (max_size < kCountBytes) return raw_mutate(data, size, max_size);
  std::fill(data + std::min(size, kCountBytes), data + kCountBytes, uint8_t{0});
  const std::size_t text = std::max(size, kCountBytes) - kCountBytes;
  const std::size_t mutated =
      raw_mutate(data + kCountBytes, text, max_size - kCountBytes) + kCountBytes;
  // One draw: its trailing zeros give the exponent, each one half as likely
  // as the one below, and its high bits the low bits of the count.
  std::minstd_rand random(entropy);
  const auto draw = static_cast<uint32_t>(random()) << 1 | (random() & 1u);
  const auto exponent = static_cast<unsigned>(std::min(std::countr_zero(draw), largest_exponent));
  const uint32_t low = (static_cast<uint32_t>(random()) << (exponent + 1)) & 0xFFFFFFu;
  const uint32_t bits = ((uint32_t{1} << exponent) - 1u) | low;
  for (std::size_t i = 0; i < kCountBytes; ++i) data[i] = static_cast<uint8_t>(bits >> (8 * i));
  return mutated;
}

}  // namespace tw::fuzz
