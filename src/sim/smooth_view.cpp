#include "sim/smooth_view.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "shell/run_settings.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

// A pixel's blurred value depends only on the scene buffer, which does not
// change during a render, so each pixel is computed once per render however
// many particles' blocks cover it. A pixel is done when its stamp equals the
// render's generation; the stamps are cleared when the generation wraps.
struct RenderStamps {
  std::array<uint8_t, kScreenBytes> stamp{};
  uint8_t generation = 0;
};
RenderStamps render_stamps;

uint8_t NextGeneration() {
  if (++render_stamps.generation == 0) {
    render_stamps.stamp.fill(0);
    render_stamps.generation = 1;
  }
  return render_stamps.generation;
}

// The eight neighbours plus the centre twice, divided by 9 (not 10), so a
// uniform area of index k gives 10 k div 9.
int WeightedSum(const Screen& scene, int x, int y) {
  if (x >= 1 && x < kScreenWidth - 1 && y >= 1 && y < kScreenHeight - 1) {
    const uint8_t* p = scene.data() + x + kScreenWidth * y;
    return p[-kScreenWidth - 1] + p[-kScreenWidth] + p[-kScreenWidth + 1] + p[-1] + 2 * p[0] +
           p[1] + p[kScreenWidth - 1] + p[kScreenWidth] + p[kScreenWidth + 1];
  }
  // At the picture's edge the reads follow GetPixel, row wrap included.
  int sum = GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), scene);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      sum += GetPixel(static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy), scene);
    }
  }
  return sum;
}

uint8_t SmoothColour(const Screen& scene, int x, int y, bool fire_mode) {
  const auto value = static_cast<uint8_t>(WeightedSum(scene, x, y) / 9);
  return fire_mode ? static_cast<uint8_t>(42 - value / 3) : value;
}

}  // namespace

void RenderSmooth() {
  const Screen& scene = *screens.scene_buffer;
  uint8_t* const image = screens.image_buffer->data();
  uint8_t* const stamp = render_stamps.stamp.data();
  const uint8_t generation = NextGeneration();
  const bool fire_mode = settings.fire_mode;
  const int32_t count = particles.particle_count;
  const int16_t* const xs = particles.particle_x.data();
  const int16_t* const ys = particles.particle_y.data();
  for (int32_t i = 1; i <= count; ++i) {
    const int px = xs[static_cast<std::size_t>(i)];
    const int py = ys[static_cast<std::size_t>(i)];
    for (int x = px - 1; x <= px + 1; ++x) {
      if (static_cast<unsigned>(x) >= unsigned{kScreenWidth}) continue;  // writes are clipped
      for (int y = py - 1; y <= py + 1; ++y) {
        if (static_cast<unsigned>(y) >= unsigned{kScreenHeight}) continue;
        const auto offset = static_cast<std::size_t>(x + kScreenWidth * y);
        if (stamp[offset] == generation) continue;
        stamp[offset] = generation;
        image[offset] = SmoothColour(scene, x, y, fire_mode);
      }
    }
  }
  CopyScreen(*screens.image_buffer, *screens.display);
}

}  // namespace tw
