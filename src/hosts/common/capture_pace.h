// SPDX-License-Identifier: MIT
// When a capture of what a host shows (the window's F10, the page's Record
// GIF) takes its pictures, and how long each is shown, so that the file plays
// at the speed the person watched: at most one picture every second frame
// and at most 35 a second of the run's own time (at 70 fps or less, every
// second frame; at 280 fps, every eighth; unpaced, by the clock). Each is
// shown for the time it was on the screen until the next, in centiseconds
// with the rounding carried, so that the whole capture lasts as long as it
// took, and never under 2 (browsers show a shorter delay as 10).
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::hosts {

class CapturePace {
 public:
  using Clock = std::chrono::steady_clock;

  void Start();
  // A boundary is shown at `now`, `frames` frames after the one shown before
  // (the first one shown counts none), run at frames_per_second (0
  // unpaced). Returns whether a picture is due now.
  bool Shown(uint32_t frames, int frames_per_second, Clock::time_point now);
  // The picture shown now is taken: the delay of the one before it (0 for
  // the first, which has none before it).
  uint16_t Take(Clock::time_point now);
  // The capture ends now: the delay of the last picture, at least 2 cs (0
  // when no picture was taken).
  uint16_t Finish(Clock::time_point now);
  // The time since the first picture was taken.
  Clock::duration Elapsed(Clock::time_point now) const {
    return taken_any_ ? now - first_taken_ : Clock::duration{};
  }

 private:
  uint16_t DelayUntil(Clock::time_point now);

  bool seen_any_ = false;
  bool taken_any_ = false;
  Clock::time_point last_shown_{};
  Clock::time_point first_taken_{};
  uint32_t frames_since_ = 0;   // since the last picture
  int64_t run_time_since_ = 0;  // nanoseconds of the run since the last picture
  int64_t centiseconds_given_ = 0;
};

}  // namespace tw::hosts
