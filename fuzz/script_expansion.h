// SPDX-License-Identifier: MIT
// A small input made into a large replay script, for the targets that look
// for what a script costs at its size (thousands of `file` or `gif` lines)
// where libFuzzer's inputs stay a few kilobytes. The input is a count and
// the text: three bytes give the count, log-uniformly (so most scripts stay
// small and fast), then HEAD, a NUL byte, TEMPLATE, a NUL byte, TAIL (text
// without a NUL is all template). The script is HEAD, then TEMPLATE once
// for each copy with every '#' in it replaced by the copy's number (from 1,
// so names differ), then TAIL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tw::fuzz {

struct ExpansionLimits {
  int largest_exponent = 0;       // copies below 2^(largest_exponent + 1)
  std::size_t largest_bytes = 0;  // copies that would pass this are left out
};

// The count the first three bytes give: 2^e plus e low bits of the other
// two, e being the first byte modulo largest_exponent + 1. Missing bytes
// count as 0.
std::size_t ExpansionCount(const uint8_t* data, std::size_t size, int largest_exponent);

std::string ExpandScript(const uint8_t* data, std::size_t size, const ExpansionLimits& limits);

}  // namespace tw::fuzz
