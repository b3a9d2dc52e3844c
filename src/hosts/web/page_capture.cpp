// SPDX-License-Identifier: MIT
#include "hosts/web/page_capture.h"

#include <algorithm>

namespace tw::hosts {
namespace {

// Until the next picture says how long the last is shown.
constexpr uint16_t kShownUntilTheNext = 2;

}  // namespace

// Starting again while a capture runs drops that capture and its pictures, as the old writer is
// replaced without being finished.
void PageCapture::Start() {
  writer_ = std::make_unique<GifWriter>(320, 200, 2);
  pace_.Start();
  seen_any_ = false;
  last_boundary_ = 0;
  pending_ = false;
  // Made once here, so that showing a picture allocates nothing.
  pending_pixels_.assign(std::size_t{320} * 200, 0);
  pending_registers_.assign(768, 0);
}

bool PageCapture::Add(uint32_t boundary, std::span<const uint8_t> pixels,
                      std::span<const uint8_t> registers, int frames_per_second,
                      Clock::time_point now) {
  if (!writer_) return false;
  // Boundaries must rise: after 50, another 50 or a 49 is passed over and the capture goes on.
  // This also keeps the subtraction below from wrapping.
  if (seen_any_ && boundary <= last_boundary_) return true;  // shown again: nothing new
  if (pace_.Elapsed(now) >= kLongest) return false;
  const uint32_t frames = seen_any_ ? boundary - last_boundary_ : 0;
  seen_any_ = true;
  last_boundary_ = boundary;
  // A picture the pace passes over is kept, replacing the one kept before, so that Finish can
  // still end on it.
  if (!pace_.Shown(frames, frames_per_second, now)) {
    if (pixels.size() < pending_pixels_.size() || registers.size() < pending_registers_.size())
      return true;
    std::copy_n(pixels.begin(), pending_pixels_.size(), pending_pixels_.begin());
    std::copy_n(registers.begin(), pending_registers_.size(), pending_registers_.begin());
    pending_ = true;
    pending_at_ = now;
    return true;
  }
  Take(pixels, registers, now);
  return true;
}

void PageCapture::Take(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                       Clock::time_point now) {
  const uint16_t delay = pace_.Take(now);
  // How long a picture stays is known only when the next is taken, so the delay goes to the one
  // before; the first has none before it.
  if (writer_->picture_count() > 0) writer_->SetLastDelay(delay);
  writer_->AddPicture(pixels, registers, kShownUntilTheNext);
  pending_ = false;
}

std::vector<uint8_t> PageCapture::Finish(Clock::time_point now) {
  if (!writer_) return {};
  // Dated when it was shown, not now, so the time since then counts as its own delay in the next
  // step.
  if (pending_) Take(pending_pixels_, pending_registers_, pending_at_);
  if (writer_->picture_count() > 0) writer_->SetLastDelay(pace_.Finish(now));
  std::vector<uint8_t> file = writer_->Finish();
  // Ends the capture: from here Add returns false and another Finish returns nothing until Start.
  writer_.reset();
  return file;
}

}  // namespace tw::hosts
