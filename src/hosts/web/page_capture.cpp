// SPDX-License-Identifier: MIT
#include "hosts/web/page_capture.h"

#include <algorithm>

namespace tw::hosts {

void PageCapture::Start() {
  // A capture still running is dropped here with its pictures.
  writer_ = std::make_unique<GifWriter>(320, 200, 2);
  first_boundary_ = 0;
  last_boundary_ = 0;
}

uint64_t PageCapture::ShownUntil(uint32_t boundary) const {
  // Adding 35, half the divisor, rounds to nearest: boundaries 1, 2 and 3 after the first give 1,
  // 3 and 4.
  return (uint64_t{boundary - first_boundary_} * 100 + 35) / 70;
}

bool PageCapture::Add(uint32_t boundary, std::span<const uint8_t> pixels,
                      std::span<const uint8_t> registers) {
  if (!writer_) return false;
  if (writer_->picture_count() == 0) {
    first_boundary_ = boundary;
  } else {
    if (boundary <= last_boundary_) return true;  // shown again: nothing new
    if (boundary - first_boundary_ > kLongestBoundaries) return false;
    // Subtracting rounded totals keeps rounding errors from adding up: the delays run 1, 2, 1, and
    // 7 boundaries make exactly 10.
    const uint64_t delay = ShownUntil(boundary) - ShownUntil(last_boundary_);
    writer_->SetLastDelay(static_cast<uint16_t>(std::min<uint64_t>(delay, 65535)));
  }
  // Shown for one frame until the next picture says how long.
  writer_->AddPicture(pixels, registers, 1);
  last_boundary_ = boundary;
  return true;
}

std::vector<uint8_t> PageCapture::Finish() {
  if (!writer_) return {};
  std::vector<uint8_t> file = writer_->Finish();
  // Without a writer, capturing() turns false and Add refuses pictures until the next Start.
  writer_.reset();
  return file;
}

}  // namespace tw::hosts
