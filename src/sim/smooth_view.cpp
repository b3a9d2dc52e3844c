// SPDX-License-Identifier: MIT
#include "sim/smooth_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/screen.h"
#include "platform/byte_compare.h"
#include "runtime/run_settings.h"
#include "sim/change_marks.h"
#include "sim/particle_store.h"
#include "sim/pass_counts.h"

namespace tw {

namespace {

// A pixel's blurred value depends only on the scene buffer, which does not
// change during a render, so it does not matter how many particles' blocks
// cover it. A render marks each particle's centre once, as a bit in a map
// with a border of one pixel all round (a centre just off the picture still
// covers its edge), small enough to stay in the nearest cache; a pixel is
// rewritten when any centre lies in the 3 x 3 block around it.
constexpr int kMapHeight = kScreenHeight + 2;
constexpr std::size_t kRowWords = (kScreenWidth + 2 + 63) / 64;

// The map is kept from one render to the next, with the positions it was
// made from: at rest, the particles are where they were. Positions the
// writers did not mark since the last render are as the map has them.
struct CentreMap {
  // Bit (x + 1) % 64 of word (x + 1) / 64 of row y + 1: a centre at (x, y).
  std::array<uint64_t, kRowWords * kMapHeight> centre{};
  std::array<uint8_t, kMapHeight> row_has_centre{};
  std::array<int16_t, kParticleCapacity + 1> x_marked{};
  std::array<int16_t, kParticleCapacity + 1> y_marked{};
  int16_t count_marked = 0;
  const Screen* scene = nullptr;  // the scene of the render that made it
};
CentreMap centre_map;

// A render's inputs are the scene, the marks, the fire colours and the image
// it blends into; when all four are as the last render left them, another
// would write each covered pixel with the value it already holds, and the
// display, unless a writer marked it, still holds the image. At rest that is
// every frame, so the last render's scene and image are kept, taken only on
// a render whose marks were already current: while particles move, the
// marks differ each frame and nothing is copied or compared. Chunks the
// writers did not mark since the last render are as kept; the marked ones
// are compared.
struct LastRender {
  Screen scene{};
  Screen image{};
  const Screen* scene_of = nullptr;
  const Screen* image_of = nullptr;
  const Screen* display_of = nullptr;  // the display the last render copied to
  bool fire_mode = false;
  bool kept = false;
};
LastRender last_render;

// Picture rows a render may rewrite: one above the first centre's row to one
// below the last's, within the picture.
struct RowSpan {
  int first = kMapHeight;
  int last = -1;
};

void ClearCentres(CentreMap& map) {
  for (std::size_t row = 0; row < std::size_t{kMapHeight}; ++row) {
    if (map.row_has_centre[row] == 0) continue;
    map.row_has_centre[row] = 0;
    std::fill_n(map.centre.begin() + static_cast<std::ptrdiff_t>(row * kRowWords), kRowWords, 0);
  }
}

bool MarkedPositionsAreCurrent(const CentreMap& map) {
  if (map.count_marked != particles.particle_count || map.scene != screens.scene_buffer) {
    return false;
  }
  const MarkedParticles marked = PositionsMarkedFor(MarkReader::kSmoothView);
  const auto live = static_cast<std::size_t>(std::max<int16_t>(particles.particle_count, 0)) + 1;
  if (marked.first > marked.last) return true;
  const auto first = static_cast<std::size_t>(std::max(marked.first, 0));
  const std::size_t last = std::min(static_cast<std::size_t>(marked.last) + 1, live);
  if (first >= last) return true;
  const std::size_t bytes = (last - first) * sizeof(int16_t);
  const auto as_bytes = [first](const int16_t* values) {
    return reinterpret_cast<const uint8_t*>(values + first);
  };
  return !BytesDiffer(as_bytes(map.x_marked.data()), as_bytes(particles.particle_x.data()),
                      bytes) &&
         !BytesDiffer(as_bytes(map.y_marked.data()), as_bytes(particles.particle_y.data()), bytes);
}

void MarkCentres(CentreMap& map) {
  ClearCentres(map);
  map.count_marked = particles.particle_count;
  map.scene = screens.scene_buffer;
  map.x_marked = particles.particle_x;
  map.y_marked = particles.particle_y;
  const int32_t count = particles.particle_count;
  const int16_t* const xs = particles.particle_x.data();
  const int16_t* const ys = particles.particle_y.data();
  for (int32_t i = 1; i <= count; ++i) {
    const auto column = static_cast<unsigned>(xs[static_cast<std::size_t>(i)] + 1);
    const auto row = static_cast<unsigned>(ys[static_cast<std::size_t>(i)] + 1);
    if (column >= unsigned{kScreenWidth + 2} || row >= unsigned{kMapHeight}) continue;
    map.centre[row * kRowWords + column / 64] |= uint64_t{1} << (column % 64);
    map.row_has_centre[row] = 1;
  }
}

RowSpan CoveredRows(const CentreMap& map) {
  RowSpan centres;
  for (int row = 0; row < kMapHeight; ++row) {
    if (map.row_has_centre[static_cast<std::size_t>(row)] == 0) continue;
    centres.first = std::min(centres.first, row - 1);
    centres.last = row - 1;
  }
  return {std::max(centres.first - 1, 0), std::min(centres.last + 1, kScreenHeight - 1)};
}

bool RowIsCovered(const CentreMap& map, int y) {
  const std::size_t row = static_cast<std::size_t>(y + 1);
  return (map.row_has_centre[row - 1] | map.row_has_centre[row] | map.row_has_centre[row + 1]) != 0;
}

// For each value of a byte, eight bytes in memory order: 0xFF where the
// byte's bit is set.
struct ByteMasks {
  uint64_t of[256];
};

constexpr ByteMasks MakeByteMasks() {
  ByteMasks masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned k = 0; k < 8; ++k) {
      if ((bits >> k & 1u) == 0) continue;
      const unsigned byte = std::endian::native == std::endian::little ? k : 7 - k;
      masks.of[bits] |= uint64_t{0xFF} << (8 * byte);
    }
  }
  return masks;
}
inline constexpr ByteMasks kByteMasks = MakeByteMasks();

// 0xFF where a centre lies in the 3 x 3 block around the pixel of row y,
// else 0: the three centre rows ORed, then each bit with the next two (the
// centres left of, at and right of the pixel), spread out to bytes.
void CoverOfRow(const CentreMap& map, int y, uint8_t* cover) {
  const uint64_t* above = map.centre.data() + static_cast<std::size_t>(y) * kRowWords;
  const uint64_t* level = above + kRowWords;
  const uint64_t* below = level + kRowWords;
  std::array<uint64_t, kRowWords + 1> columns{};
  for (std::size_t w = 0; w < kRowWords; ++w) columns[w] = above[w] | level[w] | below[w];
  for (std::size_t w = 0; w * 64 < std::size_t{kScreenWidth}; ++w) {
    const uint64_t here = columns[w];
    const uint64_t next = columns[w + 1];
    const uint64_t covered = here | (here >> 1 | next << 63) | (here >> 2 | next << 62);
    for (std::size_t k = 0; k < 8; ++k) {
      std::memcpy(cover + 64 * w + 8 * k, &kByteMasks.of[covered >> (8 * k) & 0xFFu], 8);
    }
  }
}

// The eight neighbours plus the centre twice, divided by 9 (not 10), so a
// uniform area of index k gives 10 k div 9, reduced modulo 256. The division
// is a multiply and a shift, which vector code has: the multiplier exceeds
// 65536 / 9 by too little to carry any sum up to 10 x 255 across a ninth.
constexpr unsigned kLargestSum = 10 * 255;
constexpr uint16_t kNinth = 7282;
constexpr uint16_t NinthOf(uint16_t weighted_sum) {
  return static_cast<uint16_t>((uint32_t{weighted_sum} * uint32_t{kNinth}) >> 16);
}
constexpr bool NinthIsExact() {
  for (unsigned sum = 0; sum <= kLargestSum; ++sum) {
    if (NinthOf(static_cast<uint16_t>(sum)) != sum / 9) return false;
  }
  return true;
}
static_assert(NinthIsExact());

uint8_t DivideByNine(uint16_t weighted_sum) {
  return static_cast<uint8_t>(NinthOf(weighted_sum));
}

template <bool kFire>
uint8_t SmoothColour(uint16_t weighted_sum) {
  const uint8_t value = DivideByNine(weighted_sum);
  if constexpr (kFire) return static_cast<uint8_t>(42 - value / 3);
  return value;
}

// At the picture's edge the reads follow GetPixel: by linear offset, so a
// column off either side is the next row's, and 1 outside the picture.
uint16_t EdgeSum(const Screen& scene, int x, int y) {
  const int32_t centre = x + kScreenWidth * y;
  int sum = scene[static_cast<std::size_t>(centre)];
  for (int32_t dy = -kScreenWidth; dy <= kScreenWidth; dy += kScreenWidth) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t at = centre + dy + dx;
      sum += at >= 0 && at < kScreenBytes ? scene[static_cast<std::size_t>(at)] : kOffPictureValue;
    }
  }
  return static_cast<uint16_t>(sum);
}

// The smoothed values of one whole row. Inside the picture the nine reads are
// plain neighbours: the three rows are summed by column first, so the row
// computes as straight loops the compiler turns into vector code. The first
// and last pixel, and the outer rows, read as GetPixel, and are only done
// where the row's cover needs them.
template <bool kFire>
void SmoothRow(const Screen& scene, int y, const uint8_t* cover, uint8_t* row) {
  if (y >= 1 && y < kScreenHeight - 1) {
    const uint8_t* up = scene.data() + kScreenWidth * (y - 1);
    const uint8_t* mid = up + kScreenWidth;
    const uint8_t* down = mid + kScreenWidth;
    // Column x at column[x + 1]; the two ends stay 0 and their pixels are
    // done again below.
    std::array<uint16_t, kScreenWidth + 2> column{};
    for (std::size_t x = 0; x < std::size_t{kScreenWidth}; ++x) {
      column[x + 1] = static_cast<uint16_t>(up[x] + mid[x] + down[x]);
    }
    for (std::size_t x = 0; x < std::size_t{kScreenWidth}; ++x) {
      const auto sum = static_cast<uint16_t>(column[x] + column[x + 1] + column[x + 2] + mid[x]);
      row[x] = SmoothColour<kFire>(sum);
    }
  } else {
    for (int x = 1; x < kScreenWidth - 1; ++x) {
      if (cover[x] != 0) row[x] = SmoothColour<kFire>(EdgeSum(scene, x, y));
    }
  }
  for (const int x : {0, kScreenWidth - 1}) {
    if (cover[x] != 0) row[x] = SmoothColour<kFire>(EdgeSum(scene, x, y));
  }
}

template <bool kFire>
void RenderRows(const Screen& scene, uint8_t* image, const CentreMap& map, const RowSpan& rows) {
  std::array<uint8_t, kScreenWidth> smoothed{};
  std::array<uint8_t, kScreenWidth> cover{};
  for (int y = rows.first; y <= rows.last; ++y) {
    if (!RowIsCovered(map, y)) continue;
    CoverOfRow(map, y, cover.data());
    SmoothRow<kFire>(scene, y, cover.data(), smoothed.data());
    uint8_t* out = image + std::size_t{kScreenWidth} * static_cast<std::size_t>(y);
    for (std::size_t x = 0; x < std::size_t{kScreenWidth}; ++x) {
      out[x] = static_cast<uint8_t>((smoothed[x] & cover[x]) | (out[x] & ~cover[x]));
    }
  }
}

// The chunks of `now` the writers marked equal those of `kept`.
bool MarkedChunksEqual(MarkedScreen which, const Screen& now, const Screen& kept) {
  bool equal = true;
  ForEachMarkedRun(
      MarksOf(MarkReader::kSmoothView, which), [&](std::size_t first, std::size_t last) {
        if (equal && BytesDiffer(now.data() + first, kept.data() + first, last - first))
          equal = false;
      });
  return equal;
}

bool SameAsLastRender(const Screen& scene, const Screen& image) {
  return last_render.kept && last_render.fire_mode == settings.fire_mode &&
         last_render.scene_of == &scene && last_render.image_of == &image &&
         MarkedChunksEqual(MarkedScreen::kScene, scene, last_render.scene) &&
         MarkedChunksEqual(MarkedScreen::kImage, image, last_render.image);
}

}  // namespace

// Only the pixels around the particles change: the rows they cover are
// smoothed whole and blended into the image buffer through their cover.
void RenderSmooth() {
  CheckWriterMarks("a writer before the smoothed view");
  const Screen& scene = *screens.scene_buffer;
  Screen& image = *screens.image_buffer;
  const bool marks_current = MarkedPositionsAreCurrent(centre_map);
  if (!marks_current) {
    MarkCentres(centre_map);
    last_render.kept = false;
  }
  const bool still = marks_current && SameAsLastRender(scene, image);
  if (still) {
    CountPass(PassForm::kSmoothUnchanged);
  } else {
    CountPass(PassForm::kSmoothRendered);
    const RowSpan rows = CoveredRows(centre_map);
    if (settings.fire_mode) {
      RenderRows<true>(scene, image.data(), centre_map, rows);
    } else {
      RenderRows<false>(scene, image.data(), centre_map, rows);
    }
    if (rows.first <= rows.last) {
      MarkBytes(MarkedScreen::kImage,
                std::size_t{kScreenWidth} * static_cast<std::size_t>(rows.first),
                std::size_t{kScreenWidth} * static_cast<std::size_t>(rows.last - rows.first + 1));
    }
    if (marks_current) {
      last_render.scene = scene;
      last_render.image = image;
      last_render.scene_of = &scene;
      last_render.image_of = &image;
      last_render.fire_mode = settings.fire_mode;
      last_render.kept = true;
    }
  }
  // The display holds the image since the last render copied it, unless the
  // image changed or a writer marked the display.
  if (!still || last_render.display_of != screens.display ||
      AnyMarked(MarksOf(MarkReader::kSmoothView, MarkedScreen::kDisplay))) {
    CopyScreen(image, *screens.display);
    last_render.display_of = screens.display;
  }
  ClearAllMarksOf(MarkReader::kSmoothView);
  CheckWriterMarks("the smoothed view");
}

void ForgetEarlierRenders() {
  centre_map = {};
  last_render.kept = false;
  last_render.display_of = nullptr;
}

}  // namespace tw
