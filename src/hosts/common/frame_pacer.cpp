// SPDX-License-Identifier: MIT
#include "hosts/common/frame_pacer.h"

namespace tw::hosts {

FramePacer::Clock::time_point FramePacer::FrameTime(int64_t frame) const {
  // Counted from the anchor, so no rounding error builds up frame by frame.
  return anchor_ + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
                       frame * int64_t{1'000'000'000} / frames_per_second_));
}

FramePacer::Clock::time_point FramePacer::NextFrame(Clock::time_point now) {
  if (frames_per_second_ <= 0) return now;
  if (started_) {
    ++frame_;
    // More than a frame late: begin again from now.
    if (FrameTime(frame_ + 1) < now) started_ = false;
  }
  if (!started_) {
    started_ = true;
    anchor_ = now;
    frame_ = 0;
  }
  return FrameTime(frame_);
}

}  // namespace tw::hosts
