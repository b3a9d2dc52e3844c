// SPDX-License-Identifier: MIT
// The page's "Record GIF": the pictures the page is shown, as an animated GIF
// through the same encoder as the runner's captures, each pixel doubled
// (640 x 400), each shown until the boundary of the next at 70 frames a
// second. A capture ends by itself after 60 s of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "hosts/pictures/gif_writer.h"

namespace tw::hosts {

class PageCapture {
 public:
  static constexpr uint32_t kLongestBoundaries = 60 * 70;

  void Start();
  bool capturing() const { return writer_ != nullptr; }
  // The picture shown at this boundary. Returns false once the capture has
  // reached its limit (the picture is not taken).
  bool Add(uint32_t boundary, std::span<const uint8_t> pixels, std::span<const uint8_t> registers);
  // The file, or nothing when no picture was taken; the capture ends.
  std::vector<uint8_t> Finish();

 private:
  // Centiseconds from the first picture to this boundary, rounded.
  uint64_t ShownUntil(uint32_t boundary) const;

  std::unique_ptr<GifWriter> writer_;
  uint32_t first_boundary_ = 0;
  uint32_t last_boundary_ = 0;
};

}  // namespace tw::hosts
