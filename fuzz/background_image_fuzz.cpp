// SPDX-License-Identifier: MIT
// The background image file through its loaders, as the set-up calls them on a
// file (real, or served from memory as a script's carried file: OfferFile):
// shorter than its 800-byte header it stops the program with error 100;
// otherwise the palette is bytes 32..799 and the scene holds the pixel bytes
// that follow, at most 64000, with nothing placed beyond them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "gfx/image_file.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "runtime/program_exit.h"
#include "shell/program_state.h"

namespace {

constexpr std::size_t kHeaderBytes = 800;
constexpr std::size_t kPaletteOffset = 32;

tw::Screen scene;

// The status the loaders stopped the program with, or 0.
int LoadStatus(const std::string& path) {
  try {
    tw::LoadPaletteFromImage(path);
    tw::LoadImageFile(path, tw::kScreenWidth, tw::kScreenHeight, scene);
  } catch (const tw::ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

void CheckLoaded(const uint8_t* data, std::size_t size) {
  using tw::fuzz::Expect;
  Expect(std::memcmp(tw::palette_state.palette.data(), data + kPaletteOffset,
                     tw::palette_state.palette.size()) == 0,
         "the palette is not bytes 32..799");
  const std::size_t pixels = std::min<std::size_t>(size - kHeaderBytes, tw::kScreenBytes);
  Expect(std::memcmp(scene.data(), data + kHeaderBytes, pixels) == 0,
         "the scene is not the file's pixel bytes");
  Expect(std::all_of(scene.begin() + static_cast<std::ptrdiff_t>(pixels), scene.end(),
                     [](uint8_t pixel) { return pixel == 0; }),
         "pixels placed beyond the file's end");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = tw::fuzz::OfferFile("background.raw", data, size);
  tw::ResetProgramState();
  scene.fill(0);
  const int status = LoadStatus(path);
  tw::fuzz::WithdrawFiles();
  if (size < kHeaderBytes) {
    tw::fuzz::Expect(status == 100, "a file shorter than its header did not stop with 100");
  } else {
    tw::fuzz::Expect(status == 0, "a whole header stopped the program");
    CheckLoaded(data, size);
  }
  tw::ResetProgramState();
  return 0;
}
