// SPDX-License-Identifier: MIT
// draw-sample-scenes FOLDER: draws the PNG sources of the sample scenes in
// scenes/ (connected vessels, an hourglass, a funnel over pipes, a staircase
// of slopes, a pin board, a cup with a hole). The build makes each into a
// background image file with trickleworks-scene import; run this only to
// change them, and commit the pictures.
//
// The particles start in a block at columns 100..129, rows 10..19, and fall
// from there, so every scene keeps that block free and catches it below.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "hosts/pictures/file_bytes.h"
#include "hosts/pictures/png_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

constexpr Colour kNight{6, 10, 36};
constexpr Colour kFrame{96, 104, 120};
constexpr Colour kGlass{120, 200, 232};
constexpr Colour kPipe{150, 160, 170};
constexpr Colour kWood{150, 96, 48};
constexpr Colour kStone{120, 116, 100};
constexpr Colour kMoss{70, 140, 60};
constexpr Colour kBrass{224, 180, 64};
constexpr Colour kClay{200, 90, 60};
constexpr Colour kCream{236, 228, 208};

class Canvas {
 public:
  explicit Canvas(Colour background) : pixels_(std::size_t{kWidth} * kHeight * 3) {
    Box(0, 0, kWidth - 1, kHeight - 1, background);
    // A frame keeps the water on the picture, as the drawn frame of a run
    // without a background does.
    Box(0, 0, kWidth - 1, 1, kFrame);
    Box(0, kHeight - 2, kWidth - 1, kHeight - 1, kFrame);
    Box(0, 0, 1, kHeight - 1, kFrame);
    Box(kWidth - 2, 0, kWidth - 1, kHeight - 1, kFrame);
  }

  void Dot(int x, int y, Colour c) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    uint8_t* p =
        pixels_.data() + 3 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
  }

  // Both corners included.
  void Box(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
    }
  }

  // A line drawn with a square pen of the given width, so diagonals stay tight.
  void Line(int x0, int y0, int x1, int y1, int width, Colour c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      Box(x0, y0, x0 + width - 1, y0 + width - 1, c);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

  void Disc(int cx, int cy, int r, Colour c) {
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        if (x * x + y * y <= r * r + r) Dot(cx + x, cy + y, c);
      }
    }
  }

  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
};

// Four vessels in a row, each joined to the next by a pipe near its top:
// the first fills, overflows into the second, and so on down the row.
Canvas Vessels() {
  Canvas c(kNight);
  // Lips wide enough for the block, which spreads as it falls.
  c.Line(72, 18, 102, 40, 2, kGlass);
  c.Line(158, 18, 128, 40, 2, kGlass);
  constexpr int kInner = 24;      // each vessel's inner width
  constexpr int kPipeRows = 5;    // the pipe's inner height
  constexpr int kBelowPipe = 12;  // from the pipe's top row to the floor
  constexpr int kPipeDrop = 22;   // each pipe this much lower than the last
  const int lefts[] = {104, 150, 196, 242};
  int top = 40;
  int pipe = 58;
  for (std::size_t i = 0; i < std::size(lefts); ++i) {
    const int left = lefts[i];
    const int right = left + kInner;
    const bool last = i + 1 == std::size(lefts);
    const int floor = last ? 186 : pipe + kBelowPipe;
    c.Box(left - 2, top, left - 1, floor, kGlass);
    c.Box(left - 2, floor, right + 1, floor + 1, kGlass);
    if (last) {
      c.Box(right, top, right + 1, floor, kGlass);
      break;
    }
    // The right wall opens onto the pipe, whose roof reaches over the next vessel.
    c.Box(right, top, right + 1, pipe - 1, kGlass);
    c.Box(right, pipe + kPipeRows, right + 1, floor, kGlass);
    c.Box(right, pipe - 2, lefts[i + 1] + 6, pipe - 1, kPipe);
    c.Box(right + 2, pipe + kPipeRows, lefts[i + 1] - 1, pipe + kPipeRows + 1, kPipe);
    top = pipe + kPipeRows;
    pipe += kPipeDrop;
  }
  return c;
}

// Sand runs through the neck of an hourglass into the lower bulb.
Canvas Hourglass() {
  Canvas c(kNight);
  c.Box(60, 4, 170, 7, kWood);      // top board
  c.Box(60, 190, 170, 193, kWood);  // bottom board
  c.Box(62, 8, 65, 189, kWood);     // posts
  c.Box(165, 8, 168, 189, kWood);
  // The glass: straight sides, then slopes down to a neck two pixels wide.
  c.Line(80, 8, 80, 40, 2, kGlass);
  c.Line(148, 8, 148, 40, 2, kGlass);
  c.Line(80, 40, 112, 96, 2, kGlass);
  c.Line(148, 40, 116, 96, 2, kGlass);
  c.Line(112, 96, 112, 100, 2, kGlass);
  c.Line(116, 96, 116, 100, 2, kGlass);
  c.Line(112, 100, 80, 156, 2, kGlass);
  c.Line(116, 100, 148, 156, 2, kGlass);
  c.Line(80, 156, 80, 189, 2, kGlass);
  c.Line(148, 156, 148, 189, 2, kGlass);
  return c;
}

// A funnel pours onto a gutter that runs down to the right over a row of
// pipes; each pipe fills through its hole before the water runs on.
Canvas FunnelOverPipes() {
  Canvas c(kNight);
  c.Line(60, 20, 107, 70, 3, kPipe);
  c.Line(170, 20, 120, 70, 3, kPipe);
  c.Box(108, 70, 109, 82, kPipe);  // the spout
  c.Box(120, 70, 121, 82, kPipe);
  const auto gutter = [](int x) { return 96 + (x - 90) / 10; };
  c.Line(90, gutter(90), 300, gutter(300), 2, kStone);
  c.Box(88, 86, 89, gutter(90) + 1, kStone);      // closed at the top end
  c.Box(301, 104, 302, gutter(300) + 1, kStone);  // and at the bottom end
  for (int hole = 140; hole <= 290; hole += 30) {
    c.Box(hole, gutter(hole) - 2, hole + 3, gutter(hole + 3) + 3, kNight);
    c.Box(hole - 2, gutter(hole - 2) + 2, hole - 1, 197, kPipe);
    c.Box(hole + 4, gutter(hole + 4) + 2, hole + 5, 197, kPipe);
  }
  return c;
}

// Slopes that zig-zag down the picture, each ending over the next.
Canvas Staircase() {
  Canvas c(kNight);
  const Colour colours[] = {kStone, kMoss};
  struct Slope {
    int x0, y0, x1, y1;
  };
  const Slope slopes[] = {{66, 24, 220, 56},
                          {250, 66, 100, 96},
                          {70, 106, 220, 136},
                          {250, 146, 90, 172},
                          {40, 180, 290, 190}};
  int n = 0;
  for (const Slope& s : slopes) c.Line(s.x0, s.y0, s.x1, s.y1, 3, colours[n++ % 2]);
  // The heap the block lands in pushes water up the first slope too: a wall
  // at its top end keeps it there. Lips at the low ends keep a little back.
  c.Box(63, 12, 65, 26, kStone);
  c.Box(219, 50, 221, 56, kMoss);
  c.Box(100, 90, 102, 96, kStone);
  return c;
}

// A Galton board: a hopper drops the water onto rows of pins over bins.
Canvas PinBoard() {
  Canvas c(kNight);
  c.Line(70, 22, 112, 56, 2, kWood);
  c.Line(160, 22, 117, 56, 2, kWood);
  // Each row's pins stand half a step aside of the last, closer than a
  // particle slides off one, so every row turns it left or right.
  for (int row = 0; row < 14; ++row) {
    for (int k = 0; k <= row; ++k) c.Disc(115 + 6 * k - 3 * row, 64 + 7 * row, 1, kBrass);
  }
  for (int bin = -10; bin <= 9; ++bin) c.Box(118 + 6 * bin, 166, 118 + 6 * bin, 197, kWood);
  return c;
}

// A cup catches the water and lets it out through a hole in its floor,
// into a saucer below.
Canvas CupWithAHole() {
  Canvas c(kNight);
  c.Box(66, 40, 69, 130, kCream);     // left side
  c.Box(161, 40, 164, 130, kCream);   // right side
  c.Box(66, 127, 164, 130, kCream);   // floor
  c.Box(114, 127, 115, 130, kNight);  // the hole
  c.Box(165, 60, 182, 63, kCream);    // handle
  c.Box(179, 60, 182, 108, kCream);
  c.Box(165, 105, 182, 108, kCream);
  c.Box(63, 38, 72, 40, kClay);  // rim
  c.Box(158, 38, 167, 40, kClay);
  c.Line(40, 172, 64, 188, 3, kClay);  // saucer
  c.Line(64, 188, 166, 188, 3, kClay);
  c.Line(166, 188, 190, 172, 3, kClay);
  return c;
}

struct SampleScene {
  const char* name;
  std::function<Canvas()> draw;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw-sample-scenes FOLDER\n");
    return 2;
  }
  const SampleScene scenes[] = {{"vessels", Vessels},        {"hourglass", Hourglass},
                                {"funnel", FunnelOverPipes}, {"staircase", Staircase},
                                {"pinboard", PinBoard},      {"cup", CupWithAHole}};
  for (const SampleScene& scene : scenes) {
    const Canvas canvas = scene.draw();
    const std::vector<uint8_t> png =
        tw::hosts::EncodePng({kWidth, kHeight, canvas.pixels().data(), nullptr});
    const std::string path = std::string(argv[1]) + "/" + scene.name + ".png";
    if (const std::string error = tw::hosts::WriteFileAtomically(path, png); !error.empty()) {
      std::fprintf(stderr, "draw-sample-scenes: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
