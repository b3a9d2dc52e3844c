// SPDX-License-Identifier: MIT
// Animated GIFs of the display: each pixel its palette index, each picture's
// colours the palette registers at the moment it was taken. After the first,
// a picture stores only the rectangle that looks different from the one
// before, and brings its own colour table only when the registers differ from
// the first picture's, so a capture of a scene that barely moves stays small.
// Plain C++ (its own LZW), so every host can build it, the web page included.
#pragma once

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

  // The whole file, looping for ever; empty when no picture was added.
  std::vector<uint8_t> Finish() const;

 private:
  struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };

  void WriteHeader(std::span<const uint8_t> registers);
  Rectangle ChangedRectangle(std::span<const uint8_t> pixels,
                             std::span<const uint8_t> registers) const;
  void WriteColourTable(std::span<const uint8_t> registers);
  void WriteImage(std::span<const uint8_t> pixels, const Rectangle& area);

  int width_;
  int height_;
  int scale_;
  std::size_t pictures_ = 0;
  std::size_t last_delay_at_ = 0;  // where the last picture's delay is in bytes_
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> previous_pixels_;
  std::vector<uint8_t> previous_registers_;
  std::vector<uint8_t> global_registers_;
  std::vector<uint8_t> rows_;       // the rectangle's indices as stored, scaled
  std::vector<uint16_t> children_;  // the LZW dictionary: code x byte -> code
};

// The delays of pictures taken every `frames` frames at 70 frames a second:
// each rounded to centiseconds with the rounding carried, so that the shown
// total stays within half a centisecond of the run's time. A delay longer
// than a GIF can hold (655.35 s) is held at that.
class GifPace {
 public:
  explicit GifPace(uint32_t frames) : frames_(frames) {}
  uint16_t NextDelay();

 private:
  uint64_t frames_;
  uint64_t shown_ = 0;  // pictures whose delays were given
};

}  // namespace tw::hosts
