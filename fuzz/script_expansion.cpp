// SPDX-License-Identifier: MIT
#include "script_expansion.h"

#include <algorithm>
#include <string_view>

namespace tw::fuzz {

namespace {

constexpr std::size_t kCountBytes = 3;

}  // namespace

std::size_t ExpansionCount(const uint8_t* data, std::size_t size, int largest_exponent) {
  const auto byte = [&](std::size_t i) -> unsigned { return i < size ? data[i] : 0u; };
  const unsigned exponent = byte(0) % static_cast<unsigned>(largest_exponent + 1);
  const unsigned low = (byte(1) | (byte(2) << 8)) & ((1u << exponent) - 1u);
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

}  // namespace tw::fuzz
