// SPDX-License-Identifier: MIT
#include "hosts/pictures/scene_playability.h"

#include <algorithm>
#include <vector>

namespace tw::hosts {

namespace {

// Judges a scene by counting its zero pixels and by a flood fill from the seeding block. The fill
// keeps a stack of pixel indices and a seen flag for each, and its threshold is the block's own
// area, 30 columns by 10 rows, or 300 pixels.
constexpr std::size_t kBlockPixels =
    std::size_t{kSeedingRight - kSeedingLeft + 1} * (kSeedingBottom - kSeedingTop + 1);

bool InBlock(int x, int y) {
  return x >= kSeedingLeft && x <= kSeedingRight && y >= kSeedingTop && y <= kSeedingBottom;
}

std::size_t At(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

std::size_t FreePixelsOf(const Scene& scene) {
  return static_cast<std::size_t>(std::count(scene.pixels.begin(), scene.pixels.end(), 0));
}

bool SeedingBlockWalledIn(const Scene& scene) {
  std::vector<bool> seen(kScenePixels);
  std::vector<std::size_t> todo;
  for (int y = kSeedingTop; y <= kSeedingBottom; ++y) {
    for (int x = kSeedingLeft; x <= kSeedingRight; ++x) {
      // Marked without looking at the pixel, so walls inside the block do not stop the fill.
      seen[At(x, y)] = true;
      todo.push_back(At(x, y));
    }
  }
  std::size_t outside = 0;
  // Stops at the 300th outside pixel, as more cannot change the answer.
  while (!todo.empty() && outside < kBlockPixels) {
    const std::size_t at = todo.back();
    todo.pop_back();
    const int x = static_cast<int>(at % kScreenWidth);
    const int y = static_cast<int>(at / kScreenWidth);
    if (!InBlock(x, y)) ++outside;
    const auto visit = [&](int nx, int ny) {
      // Needed before At: x = -1 would land on the end of the row above.
      if (nx < 0 || nx >= kScreenWidth || ny < 0 || ny >= kScreenHeight) return;
      const std::size_t next = At(nx, ny);
      if (seen[next] || scene.pixels[next] != 0) return;
      seen[next] = true;
      todo.push_back(next);
    };
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  return outside < kBlockPixels;
}

}  // namespace tw::hosts
