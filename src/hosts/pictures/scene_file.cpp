// SPDX-License-Identifier: MIT
#include "hosts/pictures/scene_file.h"

#include <algorithm>

namespace tw::hosts {

// Converts between a scene in memory and the bytes of a background image file, both ways using the
// offsets from the header; header bytes outside the palette are written as 0 and ignored on
// reading.
std::vector<uint8_t> EncodeSceneFile(const Scene& scene) {
  std::vector<uint8_t> bytes(kSceneFileBytes, 0);
  std::copy(scene.palette.begin(), scene.palette.end(), bytes.begin() + kScenePaletteOffset);
  std::copy(scene.pixels.begin(), scene.pixels.end(), bytes.begin() + kSceneHeaderBytes);
  return bytes;
}

SceneRead DecodeSceneFile(std::span<const uint8_t> bytes) {
  SceneRead result;
  // Has to come before the subspans, which are undefined past the end; exactly 800 bytes pass and
  // give a scene of zeros.
  if (bytes.size() < kSceneHeaderBytes) {
    result.error = "not a background image file: shorter than its 800-byte header";
    return result;
  }
  const auto palette = bytes.subspan(kScenePaletteOffset, result.scene.palette.size());
  std::copy(palette.begin(), palette.end(), result.scene.palette.begin());
  const auto pixels = bytes.subspan(kSceneHeaderBytes);
  // With 650 bytes after the header, two rows and 10 pixels of the third are filled.
  std::copy_n(pixels.begin(), std::min(pixels.size(), kScenePixels), result.scene.pixels.begin());
  return result;
}

}  // namespace tw::hosts
