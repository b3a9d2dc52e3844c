// SPDX-License-Identifier: MIT
// When a capture of what a host shows takes its pictures, and how long each
// is shown: a picture at most every kCaptureInterval (browsers show GIF
// delays under 2/100 s as 1/10 s), each shown for the real time until the
// next, in centiseconds, with the rounding carried so that the whole
// capture lasts as long as it took.
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::hosts {

inline constexpr std::chrono::milliseconds kCaptureInterval{40};  // 25 pictures a second

class CapturePace {
 public:
  using Clock = std::chrono::steady_clock;

  void Start(Clock::time_point now);
  // Whether a picture is due now.
  bool Due(Clock::time_point now) const;
  // A picture is taken now: the delay of the one before it, which lasted
  // until now (0 for the first picture, which has none before it).
  uint16_t Take(Clock::time_point now);
  // The capture ends now: the delay of the last picture, at least the
  // interval's.
  uint16_t Finish(Clock::time_point now);
  Clock::duration Elapsed(Clock::time_point now) const { return now - started_; }

 private:
  uint16_t DelayUntil(Clock::time_point now);

  Clock::time_point started_{};
  Clock::time_point last_taken_{};
  bool taken_any_ = false;
  int64_t centiseconds_given_ = 0;
};

}  // namespace tw::hosts
