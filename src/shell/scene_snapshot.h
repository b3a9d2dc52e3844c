// SPDX-License-Identifier: MIT
// The scene as the walls alone: the scene buffer without the live particles
// and without the cursor marker, for saving it as a background image file.
#pragma once

#include <cstdint>
#include <span>

#include "platform/picture_size.h"

namespace tw {

// Writes kScreenBytes pixels. A particle's pixel counts as free, as it is
// once the particle moves on; the marker's pixel shows what it covers.
// Before the scene buffer exists, every pixel is free.
void SceneWithoutParticles(std::span<uint8_t, kScreenBytes> out);

}  // namespace tw
