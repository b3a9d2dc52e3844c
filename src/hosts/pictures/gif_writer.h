// SPDX-License-Identifier: MIT
// Animated GIFs of the display: each pixel its palette index, each picture's
// colours the palette registers at the moment it was taken. After the first,
// a picture stores only the rectangle that looks different from the one
// before, its unchanged pixels in it transparent. The pictures share one
// colour table: when an entry's colour changes (the tracer's glow), its
// pixels move to a spare entry that holds the new colour, and only a picture
// whose colours do not fit the spare entries brings a table of its own. So
// a capture of a scene that barely moves stays small.
// Plain C++ (its own LZW), so every host can build it, the web page included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::hosts {

class GifWriter {
 public:
  // With scale 2 every pixel is shown as 2 x 2 (640 x 400 for the display).
  GifWriter(int width, int height, int scale = 1);

  // Adds a picture: width x height palette indices, row by row, and 768
  // palette-register bytes (red, green, blue, six bits each; higher bits are
  // dropped), shown for `delay` centiseconds.
  void AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                  uint16_t delay);

  // Changes how long the last picture added is shown, for a capture that
  // learns it only when the next picture comes.
  void SetLastDelay(uint16_t delay);

  std::size_t picture_count() const { return pictures_; }
  // The bytes so far, the trailer not counted.
  std::size_t size() const { return bytes_.size(); }
  // The memory this writer holds, its bytes so far included. The LZW
  // dictionary is not counted: every writer of a thread shares one.
  std::size_t memory() const;

  // The whole file, looping for ever; empty when no picture was added.
  std::vector<uint8_t> Finish() const;

 private:
  struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };
  // A colour as six-bit red, green and blue in one number.
  using Colour = uint32_t;
  using Table = std::array<Colour, 256>;

  void WriteHeader();
  // Gives every entry the picture uses a shared-table entry of its colour;
  // false, with nothing changed, when the spare entries run out.
  bool MapIntoSharedTable(const Table& colours, const bool (&used)[256]);
  Rectangle ChangedRectangle(std::span<const uint8_t> stored, const Table& table) const;
  void WriteImage(std::span<const uint8_t> stored, const Rectangle& area, int transparent);

  int width_;
  int height_;
  int scale_;
  std::size_t pictures_ = 0;
  std::size_t last_delay_at_ = 0;        // where the last picture's delay is in bytes_
  std::vector<uint8_t> bytes_;           // the shared table's place holds zeros until Finish
  std::vector<uint8_t> previous_;        // the indices the last picture stored, whole
  Table previous_table_{};               // and the colours they were shown in
  bool previous_shared_ = false;         // in the shared table
  Table shared_{};                       // the shared table, kUnassigned where still spare
  std::array<uint8_t, 256> entry_of_{};  // each palette entry's shared-table entry
  int transparent_ = -1;  // a shared-table entry kept spare for unchanged pixels, or -1
};

// The delays of pictures taken every `frames` frames at 70 frames a second:
// each rounded to centiseconds with the rounding carried, so that the shown
// total stays within half a centisecond of the run's time, but never under
// 2 cs (browsers show a shorter delay as 10 cs): pictures every frame are
// shown for 2 cs each, 50 a second. A delay longer than a GIF can hold
// (655.35 s) is held at that.
class GifPace {
 public:
  explicit GifPace(uint32_t frames) : frames_(frames) {}
  uint16_t NextDelay();

 private:
  uint64_t frames_;
  uint64_t shown_ = 0;  // pictures whose delays were given
};

}  // namespace tw::hosts
