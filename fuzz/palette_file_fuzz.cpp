// SPDX-License-Identifier: MIT
// The palette file "aa.col" through its loader, on a file (real, or served
// from memory as a script's carried file: OfferFile): shorter than 768 bytes
// it stops the program with error 100; otherwise the palette is its first
// 768 bytes, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "gfx/palette.h"
#include "runtime/program_exit.h"
#include "shell/program_state.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = tw::fuzz::OfferFile("aa.col", data, size);
  tw::ResetProgramState();
  tw::Palette palette{};
  int status = 0;
  try {
    tw::LoadPaletteFile(path, palette);
  } catch (const tw::ProgramExit& exit) {
    status = exit.status;
  }
  tw::fuzz::WithdrawFiles();
  if (size < palette.size()) {
    tw::fuzz::Expect(status == 100, "a short palette file did not stop with 100");
  } else {
    tw::fuzz::Expect(status == 0, "a whole palette file stopped the program");
    tw::fuzz::Expect(std::memcmp(palette.data(), data, palette.size()) == 0,
                     "the palette is not the file's first 768 bytes");
  }
  tw::ResetProgramState();
  return 0;
}
