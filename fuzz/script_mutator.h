// SPDX-License-Identifier: MIT
// A mutator for the whole-run target that knows replay scripts: most of
// what it makes is a short script the program runs into its loop (a count
// at the prompt, `at F key` and `at F mouse` lines in order, within the
// boundaries the target runs), so the fuzzer spends its time in the run and
// not in the reader's refusals. Now and then it mutates the bytes as they
// are, so the reader's edges stay in reach.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// As LLVMFuzzerCustomMutator: the new size, at most max_size. raw_mutate is
// libFuzzer's own byte mutator (LLVMFuzzerMutate).
using RawMutator = std::size_t (*)(uint8_t* data, std::size_t size, std::size_t max_size);
std::size_t MutateReplayScript(uint8_t* data, std::size_t size, std::size_t max_size,
                               unsigned int entropy, uint32_t last_boundary, RawMutator raw_mutate);

}  // namespace tw::fuzz
