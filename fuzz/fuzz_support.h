// SPDX-License-Identifier: MIT
// What the fuzz targets share: a scratch folder for the files the loaders
// read by name, the program's console output kept out of the fuzzer's, and
// the stop on a broken expectation that libFuzzer reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::fuzz {

// A fresh folder for this process, removed when it exits.
const std::string& ScratchFolder();

// Writes the bytes as the file `name` in the scratch folder; returns its path.
std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size);

// The path a loader opens to read these bytes as the file `name`. Most
// inputs are served from memory, as a script's carried files are, which
// spares the system calls (the palette is read a byte at a time); one in
// eight, by its bytes so that an input always goes the same way, is a real
// file in the scratch folder. WithdrawFiles ends the serving.
std::string OfferFile(std::string_view name, const uint8_t* data, std::size_t size);
void WithdrawFiles();

// The program writes its console text to standard output; libFuzzer reports
// on standard error, which stays.
void SilenceStandardOutput();

// A target's counts, written at exit into the folder TRICKLEWORKS_FUZZ_COUNTS
// names, when it is set, as one line of numbers in a file of this process's
// own: in fork mode every worker writes one, and tools/fuzz.sh adds them up.
void WriteCounts(std::string_view target, const std::string& numbers);

// A broken expectation: says what broke and aborts, so libFuzzer keeps the input.
[[noreturn]] void Broken(const std::string& what);

inline void Expect(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

// The same for a fixed message, which then costs no string where it holds
// (the targets check in their innermost loops).
inline void Expect(bool holds, const char* what) {
  if (!holds) Broken(what);
}

}  // namespace tw::fuzz
