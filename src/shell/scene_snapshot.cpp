// SPDX-License-Identifier: MIT
#include "shell/scene_snapshot.h"

#include <algorithm>

#include "gfx/screen.h"
#include "input/cursor.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

bool OnPicture(int32_t x, int32_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

std::size_t At(int32_t x, int32_t y) {
  return static_cast<std::size_t>(x + kScreenWidth * y);
}

// While drawing or erasing, the cursor step paints over its own marker, so
// only a pixel still in the marker's colour is the marker.
void TakeOffMarker(std::span<uint8_t, kScreenBytes> scene) {
  const int32_t x = cursor.prev_cursor_x;
  const int32_t y = cursor.prev_cursor_y;
  if (OnPicture(x, y) && scene[At(x, y)] == kMarkerColour) scene[At(x, y)] = cursor.under_cursor;
}

}  // namespace

void SceneWithoutParticles(std::span<uint8_t, kScreenBytes> out) {
  if (screens.scene_buffer == nullptr) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return;
  }
  std::copy(screens.scene_buffer->begin(), screens.scene_buffer->end(), out.begin());
  TakeOffMarker(out);
  for (int32_t i = 1; i <= particles.particle_count; ++i) {
    const int32_t x = particles.particle_x[static_cast<std::size_t>(i)];
    const int32_t y = particles.particle_y[static_cast<std::size_t>(i)];
    if (OnPicture(x, y)) out[At(x, y)] = 0;
  }
}

}  // namespace tw
