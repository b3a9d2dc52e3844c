// SPDX-License-Identifier: MIT
#include "hosts/common/capture_pace.h"

#include <algorithm>

namespace tw::hosts {
namespace {

using std::chrono::duration_cast;
using std::chrono::nanoseconds;

constexpr int64_t kNanoseconds = 1'000'000'000;
// Two frames at 70 a second, less a microsecond for the rounding of each
// frame's time, so that eight frames at 280 a second are as much.
constexpr int64_t kShortestGap = 2 * kNanoseconds / 70 - 1000;
constexpr uint32_t kFewestFrames = 2;
constexpr int64_t kShortestDelay = 2;     // centiseconds
constexpr int64_t kLongestDelay = 65535;  // what a GIF's 16 bits hold

}  // namespace

void CapturePace::Start() {
  *this = CapturePace();
}

bool CapturePace::Shown(uint32_t frames, int frames_per_second, Clock::time_point now) {
  if (seen_any_) {
    // The run's own time: its frames at their pace, or the clock's unpaced.
    const int64_t took = frames_per_second > 0
                             ? int64_t{frames} * kNanoseconds / frames_per_second
                             : duration_cast<nanoseconds>(now - last_shown_).count();
    run_time_since_ += std::max<int64_t>(took, 0);
    frames_since_ += frames;
  }
  seen_any_ = true;
  last_shown_ = now;
  return !taken_any_ || (frames_since_ >= kFewestFrames && run_time_since_ >= kShortestGap);
}

// The centiseconds from the first picture to now, rounded, less those
// already given; at least the shortest a browser shows as asked.
uint16_t CapturePace::DelayUntil(Clock::time_point now) {
  const int64_t elapsed = duration_cast<nanoseconds>(now - first_taken_).count();
  const int64_t total = (elapsed + kNanoseconds / 200) / (kNanoseconds / 100);
  const int64_t delay =
      std::clamp<int64_t>(total - centiseconds_given_, kShortestDelay, kLongestDelay);
  centiseconds_given_ += delay;
  return static_cast<uint16_t>(delay);
}

uint16_t CapturePace::Take(Clock::time_point now) {
  uint16_t delay = 0;
  if (taken_any_) {
    delay = DelayUntil(now);
  } else {
    first_taken_ = now;
  }
  taken_any_ = true;
  frames_since_ = 0;
  run_time_since_ = 0;
  return delay;
}

uint16_t CapturePace::Finish(Clock::time_point now) {
  return taken_any_ ? DelayUntil(now) : 0;
}

}  // namespace tw::hosts
