// SPDX-License-Identifier: MIT
#include "hosts/web/page_capture.h"

namespace tw::hosts {
namespace {

// Until the next picture says how long the last is shown.
constexpr uint16_t kShownUntilTheNext = 2;

}  // namespace

void PageCapture::Start() {
  writer_ = std::make_unique<GifWriter>(320, 200, 2);
  pace_.Start();
  seen_any_ = false;
  last_boundary_ = 0;
}

bool PageCapture::Add(uint32_t boundary, std::span<const uint8_t> pixels,
                      std::span<const uint8_t> registers, int frames_per_second,
                      Clock::time_point now) {
  if (!writer_) return false;
  if (seen_any_ && boundary <= last_boundary_) return true;  // shown again: nothing new
  if (pace_.Elapsed(now) >= kLongest) return false;
  const uint32_t frames = seen_any_ ? boundary - last_boundary_ : 0;
  seen_any_ = true;
  last_boundary_ = boundary;
  if (!pace_.Shown(frames, frames_per_second, now)) return true;
  const uint16_t delay = pace_.Take(now);
  if (writer_->picture_count() > 0) writer_->SetLastDelay(delay);
  writer_->AddPicture(pixels, registers, kShownUntilTheNext);
  return true;
}

std::vector<uint8_t> PageCapture::Finish(Clock::time_point now) {
  if (!writer_) return {};
  if (writer_->picture_count() > 0) writer_->SetLastDelay(pace_.Finish(now));
  std::vector<uint8_t> file = writer_->Finish();
  writer_.reset();
  return file;
}

}  // namespace tw::hosts
