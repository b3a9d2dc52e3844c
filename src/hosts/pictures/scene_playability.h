// SPDX-License-Identifier: MIT
// Whether a scene leaves the particles room to play: how much of it is free
// space, and whether the block the particles start in opens onto it.
#pragma once

#include <cstddef>

#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

// The block every run seeds its particles in: columns 100..129, rows 10..19.
inline constexpr int kSeedingLeft = 100;
inline constexpr int kSeedingRight = 129;
inline constexpr int kSeedingTop = 10;
inline constexpr int kSeedingBottom = 19;

std::size_t FreePixelsOf(const Scene& scene);

// Walled in: the free space reached from the block, stepping to the four
// neighbours, holds fewer pixels outside the block than the block itself, so
// one seeding of particles has nowhere to go. The block counts as free:
// particles seeded on walls there erase them when first drawn.
bool SeedingBlockWalledIn(const Scene& scene);

}  // namespace tw::hosts
