// SPDX-License-Identifier: MIT
// Whether the particles can leave the block they start in.
#include "hosts/pictures/scene_playability.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

void Fill(Scene& scene, int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      scene.pixels[static_cast<std::size_t>(x + 320 * y)] = colour;
  }
}

// A ring of walls one pixel outside the block, around columns 99..130, rows 9..20.
Scene Boxed() {
  Scene scene;
  Fill(scene, 99, 9, 130, 20, 7);
  Fill(scene, 100, 10, 129, 19, 0);
  return scene;
}

TEST(SeedingBlock, WalledInOnlyWhenItsFreeSpaceReachesTooLittleBeyondIt) {
  Scene open;
  EXPECT_FALSE(SeedingBlockWalledIn(open));
  EXPECT_EQ(FreePixelsOf(open), 64000u);

  Scene boxed = Boxed();
  EXPECT_TRUE(SeedingBlockWalledIn(boxed));

  // Walls inside the block do not matter: the particles seeded there clear them.
  Scene filled = Boxed();
  Fill(filled, 100, 10, 129, 19, 3);
  Fill(filled, 0, 100, 319, 199, 0);
  EXPECT_TRUE(SeedingBlockWalledIn(filled));
  Fill(filled, 115, 20, 115, 20, 0);  // a hole in the ring's bottom
  EXPECT_FALSE(SeedingBlockWalledIn(filled));

  // A hole onto a pocket smaller than the block is no way out; a larger one is.
  Scene pocket = Boxed();
  Fill(pocket, 90, 21, 140, 40, 7);
  Fill(pocket, 100, 20, 109, 28, 0);  // 10 x 9 = 90 pixels beyond the block
  EXPECT_TRUE(SeedingBlockWalledIn(pocket));
  Fill(pocket, 100, 20, 129, 39, 0);  // 30 x 20 = 600
  EXPECT_FALSE(SeedingBlockWalledIn(pocket));
}

}  // namespace
}  // namespace tw::hosts
