#include "shell/scene_snapshot.h"

#include <algorithm>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "sim/particle_store.h"

namespace tw {
namespace {

constexpr std::size_t kHeaderBytes = 800;
constexpr std::size_t kPaletteOffset = 32;

bool OnPicture(int32_t x, int32_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

std::size_t At(int32_t x, int32_t y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

}  // namespace

std::vector<uint8_t> EncodeSceneSnapshot() {
  std::vector<uint8_t> file(kSceneSnapshotBytes, 0);
  std::copy(palette_state.palette.begin(), palette_state.palette.end(),
            file.begin() + kPaletteOffset);
  uint8_t* scene = file.data() + kHeaderBytes;
  std::copy(screens.scene_buffer->begin(), screens.scene_buffer->end(), scene);
  // The marker gives back what it covers; a stroke drawn under it stays.
  const int32_t marker_x = cursor.prev_cursor_x;
  const int32_t marker_y = cursor.prev_cursor_y;
  if (OnPicture(marker_x, marker_y) && scene[At(marker_x, marker_y)] == kMarkerColour) {
    scene[At(marker_x, marker_y)] = cursor.under_cursor;
  }
  for (int16_t i = 1; i <= particles.particle_count; ++i) {
    const int32_t x = particles.particle_x[static_cast<std::size_t>(i)];
    const int32_t y = particles.particle_y[static_cast<std::size_t>(i)];
    if (OnPicture(x, y)) scene[At(x, y)] = 0;
  }
  return file;
}

}  // namespace tw
