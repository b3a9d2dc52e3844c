// SPDX-License-Identifier: MIT
// saved-scene-check SAVED.raw RUN.dump LOADED.dump: exits 0 when the scene
// the window's F2 saved holds exactly the walls of the run's scene at that
// frame (RUN.dump, replayed from the run's recording): every pixel as in
// the scene buffer, but free under each live particle and showing what the
// marker covers; its palette is the palette registers (but the glowing 255);
// and the program,
// started with it (LOADED.dump, the first boundary), has those walls.
// Otherwise it names the first difference on standard error, exit 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "support/replay_runner.h"

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Differs(const char* what, int x, int y, int got, int expected) {
  std::fprintf(stderr, "saved-scene-check: %s at (%d, %d): %d, expected %d\n", what, x, y, got,
               expected);
  return 1;
}

// What the scene buffer shows at a pixel once the particles and the marker
// are taken away.
int WallAt(const tw::testing::Dump& run, const std::set<std::pair<int, int>>& particles, int x,
           int y) {
  if (particles.count({x, y}) != 0) return 0;
  if (x == run.value("prev_cursor_x") && y == run.value("prev_cursor_y") && run.scene(x, y) == 70) {
    return run.value("under_cursor");
  }
  return run.scene(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: saved-scene-check SAVED.raw RUN.dump LOADED.dump\n");
    return 2;
  }
  const std::string saved = ReadWhole(argv[1]);
  const tw::testing::Dump run(ReadWhole(argv[2]));
  const tw::testing::Dump loaded(ReadWhole(argv[3]));
  if (saved.size() != 64800 || !run.valid() || !loaded.valid()) {
    std::fprintf(stderr, "saved-scene-check: a file is missing or of the wrong size\n");
    return 1;
  }
  const auto byte = [&](std::size_t at) { return static_cast<uint8_t>(saved[at]); };
  // Register 255 is the tracer's glow, a new colour every frame.
  for (int i = 0; i < 765; ++i) {
    if (byte(32 + static_cast<std::size_t>(i)) != run.dac(i / 3, i % 3)) {
      return Differs("palette entry, component", i / 3, i % 3,
                     byte(32 + static_cast<std::size_t>(i)), run.dac(i / 3, i % 3));
    }
  }
  std::set<std::pair<int, int>> particles;
  for (int i = 1; i <= run.value("particle_count"); ++i) particles.insert({run.x(i), run.y(i)});
  int walls = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int pixel = byte(800 + static_cast<std::size_t>(x + 320 * y));
      if (const int wall = WallAt(run, particles, x, y); pixel != wall) {
        return Differs("saved pixel", x, y, pixel, wall);
      }
      if (loaded.scene(x, y) != pixel)
        return Differs("loaded pixel", x, y, loaded.scene(x, y), pixel);
      walls += pixel != 0;
    }
  }
  std::printf("the saved scene has the run's %d wall pixels, without its particles\n", walls);
  return 0;
}
