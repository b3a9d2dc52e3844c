// SPDX-License-Identifier: MIT
#include "hosts/common/capture_pace.h"

#include <algorithm>

namespace tw::hosts {
namespace {

// Spaces a capture's pictures and gives each its delay. Start comes first, then Take whenever Due
// says so, and Finish closes the last picture. Delays are differences between rounded totals since
// the first picture, so rounding errors do not add up.
constexpr int64_t kLongestDelay = 65535;  // what a GIF's 16 bits hold
constexpr int64_t kIntervalCentiseconds = kCaptureInterval.count() / 10;

}  // namespace

void CapturePace::Start(Clock::time_point now) {
  started_ = now;
  last_taken_ = now;
  taken_any_ = false;
  centiseconds_given_ = 0;
}

bool CapturePace::Due(Clock::time_point now) const {
  return !taken_any_ || now - last_taken_ >= kCaptureInterval;
}

// The centiseconds from the start to now, rounded, less those already given.
uint16_t CapturePace::DelayUntil(Clock::time_point now) {
  using std::chrono::microseconds;
  const int64_t elapsed = std::chrono::duration_cast<microseconds>(now - started_).count();
  // Pictures at 44 and 88 ms after the first give totals of 4 and 9, hence delays of 4 and 5.
  const int64_t total = (elapsed + 5000) / 10000;
  // Time beyond the longest delay is not counted as given, so it passes to the next one.
  const int64_t delay = std::clamp<int64_t>(total - centiseconds_given_, 0, kLongestDelay);
  centiseconds_given_ += delay;
  return static_cast<uint16_t>(delay);
}

uint16_t CapturePace::Take(Clock::time_point now) {
  const uint16_t delay = taken_any_ ? DelayUntil(now) : 0;
  // Restarts the clock, so waiting before the first picture adds nothing to its delay.
  if (!taken_any_) started_ = now;
  taken_any_ = true;
  last_taken_ = now;
  return delay;
}

uint16_t CapturePace::Finish(Clock::time_point now) {
  if (!taken_any_) return 0;
  return std::max<uint16_t>(DelayUntil(now), static_cast<uint16_t>(kIntervalCentiseconds));
}

}  // namespace tw::hosts
