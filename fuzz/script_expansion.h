// SPDX-License-Identifier: MIT
// A small input made into a large replay script, for the targets that look
// for what a script costs at its size (thousands of `file` or `gif` lines)
// where libFuzzer's inputs stay a few kilobytes. The input is a count and
// the text: three bytes give the count (MutateExpansion draws them, most
// of them small), then HEAD, a NUL byte, TEMPLATE, a NUL byte, TAIL (text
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
  // How many doublings of the count MutateExpansion makes half as likely:
  // 1 where each copy costs much, more where the largest must come often.
  int doublings_per_halving = 1;
};

// The count the first three bytes give (little-endian, missing bytes 0):
// 2^e plus the e bits above the lowest clear bit, e being the number of
// low one bits, at most largest_exponent. Zeros give one copy.
std::size_t ExpansionCount(const uint8_t* data, std::size_t size, int largest_exponent);

std::string ExpandScript(const uint8_t* data, std::size_t size, const ExpansionLimits& limits);

// As LLVMFuzzerCustomMutator: the text after the count mutated by raw_mutate
// (libFuzzer's LLVMFuzzerMutate), and the count drawn anew each time, so a
// large input's mutants are as often small as anyone's and the time goes to
// the many small ones; the largest come once in about
// 2^(largest_exponent / doublings_per_halving) inputs.
using ExpansionRawMutator = std::size_t (*)(uint8_t* data, std::size_t size, std::size_t max_size);
std::size_t MutateExpansion(uint8_t* data, std::size_t size, std::size_t max_size,
                            unsigned int entropy, const ExpansionLimits& limits,
                            ExpansionRawMutator raw_mutate);

}  // namespace tw::fuzz
