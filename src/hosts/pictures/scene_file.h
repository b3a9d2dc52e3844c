// SPDX-License-Identifier: MIT
// The background image file the program loads as its argument: an 800-byte
// header whose bytes 32..799 are the palette (256 entries of red, green,
// blue, each 0..63), then rows of 320 palette indices, top row first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/picture_size.h"

namespace tw::hosts {

inline constexpr std::size_t kScenePixels = kScreenBytes;
inline constexpr std::size_t kSceneHeaderBytes = 800;
inline constexpr std::size_t kScenePaletteOffset = 32;
inline constexpr std::size_t kSceneFileBytes = kSceneHeaderBytes + kScenePixels;

using ScenePalette = std::array<uint8_t, 768>;  // 256 entries of red, green, blue

struct Scene {
  ScenePalette palette{};
  std::array<uint8_t, kScenePixels> pixels{};  // 0 is free space, all else a wall
};

// The whole file: header (palette at 32, all other bytes 0) and 200 rows.
std::vector<uint8_t> EncodeSceneFile(const Scene& scene);

struct SceneRead {
  Scene scene;
  std::string error;  // empty when the file was read
};

// Reads as the program loads it: the rows the file holds, at most 200, a
// row cut short by the end of the file placed as far as it goes, and 0 in
// the rest. Shorter than the header is an error.
SceneRead DecodeSceneFile(std::span<const uint8_t> bytes);

}  // namespace tw::hosts
