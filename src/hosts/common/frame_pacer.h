// SPDX-License-Identifier: MIT
// Paces frames to a steady rate by sleeping until each frame's moment. A run
// that falls behind (a slow frame, a suspended process) starts afresh from
// the present instead of racing to catch up.
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::hosts {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // 0 frames per second: unpaced.
  explicit FramePacer(int frames_per_second) : frames_per_second_(frames_per_second) {}

  // The moment the next frame may start; now itself when unpaced.
  Clock::time_point NextFrame(Clock::time_point now);

  // A new rate from the next frame on, paced afresh from then.
  void SetRate(int frames_per_second) {
    if (frames_per_second == frames_per_second_) return;
    frames_per_second_ = frames_per_second;
    started_ = false;
  }
  int frames_per_second() const { return frames_per_second_; }

 private:
  Clock::time_point FrameTime(int64_t frame) const;

  int frames_per_second_;
  bool started_ = false;
  Clock::time_point anchor_;
  int64_t frame_ = 0;
};

}  // namespace tw::hosts
