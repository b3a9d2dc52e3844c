#include "sim/smooth_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"
#include "runtime/run_settings.h"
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

uint8_t SmoothColour(int weighted_sum, bool fire_mode) {
  const auto value = static_cast<uint8_t>(weighted_sum / 9);
  return fire_mode ? static_cast<uint8_t>(42 - value / 3) : value;
}

// Marks the 3 x 3 block around every particle for this render (writes are
// clipped to the picture) and returns the rows the marks span.
struct RowSpan {
  int first = kScreenHeight;
  int last = -1;
};

RowSpan MarkParticleBlocks(uint8_t* stamp, uint8_t generation) {
  RowSpan rows;
  const int32_t count = particles.particle_count;
  const int16_t* const xs = particles.particle_x.data();
  const int16_t* const ys = particles.particle_y.data();
  for (int32_t i = 1; i <= count; ++i) {
    const int px = xs[static_cast<std::size_t>(i)];
    const int py = ys[static_cast<std::size_t>(i)];
    for (int y = py - 1; y <= py + 1; ++y) {
      if (static_cast<unsigned>(y) >= unsigned{kScreenHeight}) continue;
      rows.first = std::min(rows.first, y);
      rows.last = std::max(rows.last, y);
      for (int x = px - 1; x <= px + 1; ++x) {
        if (static_cast<unsigned>(x) >= unsigned{kScreenWidth}) continue;
        stamp[static_cast<std::size_t>(x + kScreenWidth * y)] = generation;
      }
    }
  }
  return rows;
}

// The smoothed values of one whole row. Inside the picture the nine reads are
// plain neighbours, so the row computes as a straight loop the compiler can
// vectorise; the first and last pixel, and the outer rows, read as GetPixel.
void SmoothRow(const Screen& scene, int y, bool fire_mode, uint8_t* row) {
  if (y >= 1 && y < kScreenHeight - 1) {
    const uint8_t* up = scene.data() + kScreenWidth * (y - 1);
    const uint8_t* mid = up + kScreenWidth;
    const uint8_t* down = mid + kScreenWidth;
    for (int x = 1; x < kScreenWidth - 1; ++x) {
      const int sum = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + 2 * mid[x] + mid[x + 1] +
                      down[x - 1] + down[x] + down[x + 1];
      row[x] = SmoothColour(sum, fire_mode);
    }
  } else {
    for (int x = 1; x < kScreenWidth - 1; ++x)
      row[x] = SmoothColour(WeightedSum(scene, x, y), fire_mode);
  }
  row[0] = SmoothColour(WeightedSum(scene, 0, y), fire_mode);
  row[kScreenWidth - 1] = SmoothColour(WeightedSum(scene, kScreenWidth - 1, y), fire_mode);
}

}  // namespace

// Only the pixels around the particles change, but each is computed once,
// whichever blocks overlap it: the rows the particles span are smoothed
// whole, and the marked pixels of each row taken into the image buffer.
void RenderSmooth() {
  const Screen& scene = *screens.scene_buffer;
  uint8_t* const image = screens.image_buffer->data();
  uint8_t* const stamp = render_stamps.stamp.data();
  const uint8_t generation = NextGeneration();
  const bool fire_mode = settings.fire_mode;
  const RowSpan rows = MarkParticleBlocks(stamp, generation);
  std::array<uint8_t, kScreenWidth> row{};
  for (int y = rows.first; y <= rows.last; ++y) {
    SmoothRow(scene, y, fire_mode, row.data());
    const std::size_t start = static_cast<std::size_t>(kScreenWidth * y);
    for (std::size_t x = 0; x < std::size_t{kScreenWidth}; ++x) {
      if (stamp[start + x] == generation) image[start + x] = row[x];
    }
  }
  CopyScreen(*screens.image_buffer, *screens.display);
}

}  // namespace tw
