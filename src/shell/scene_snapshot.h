// The scene as a background image file: the scene buffer without the live
// particles and the cursor marker, with the palette in memory, so that the
// program started with that file shows the same walls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

inline constexpr std::size_t kSceneSnapshotBytes = 800 + 64000;

// Only between frames of a run (the screens exist).
std::vector<uint8_t> EncodeSceneSnapshot();

}  // namespace tw
