// SPDX-License-Identifier: MIT
// The page's "Record GIF": the pictures the page is shown, as an animated GIF
// through the same encoder as the runner's captures, each pixel doubled
// (640 x 400), taken and shown as CapturePace says, so that the file plays at
// the speed the page was watched at. A capture ends by itself after 60 s.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "hosts/common/capture_pace.h"
#include "hosts/pictures/gif_writer.h"

namespace tw::hosts {

class PageCapture {
 public:
  using Clock = CapturePace::Clock;
  static constexpr std::chrono::seconds kLongest{60};

  void Start();
  bool capturing() const { return writer_ != nullptr; }
  // The picture shown at this boundary, run at frames_per_second (0
  // unpaced), at `now`. Returns false once the capture has reached its limit
  // (the picture is not taken).
  bool Add(uint32_t boundary, std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
           int frames_per_second, Clock::time_point now);
  // The file, or nothing when no picture was taken; the capture ends. It
  // ends on the last picture shown, taken or not.
  std::vector<uint8_t> Finish(Clock::time_point now);

 private:
  void Take(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
            Clock::time_point now);

  std::unique_ptr<GifWriter> writer_;
  CapturePace pace_;
  bool seen_any_ = false;
  uint32_t last_boundary_ = 0;
  // The last picture shown when it was not taken, and when it was shown.
  bool pending_ = false;
  Clock::time_point pending_at_{};
  std::vector<uint8_t> pending_pixels_;
  std::vector<uint8_t> pending_registers_;
};

}  // namespace tw::hosts
