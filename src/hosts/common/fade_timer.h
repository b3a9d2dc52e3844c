// SPDX-License-Identifier: MIT
// How opaque something a host shows for a while is: fully for a hold time
// after it was last asked for, then fading out; or always, while pinned.
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::hosts {

class FadeTimer {
 public:
  using Clock = std::chrono::steady_clock;

  FadeTimer(Clock::duration hold, Clock::duration fade) : hold_(hold), fade_(fade) {}

  // Fully shown from now for the hold time, then fading.
  void ShowFrom(Clock::time_point now) {
    shown_from_ = now;
    shown_ = true;
  }
  // Gone at once (unless pinned).
  void Hide() { shown_ = false; }
  void SetPinned(bool pinned) { pinned_ = pinned; }
  bool pinned() const { return pinned_; }

  // 255 fully shown, 0 gone.
  uint8_t Opacity(Clock::time_point now) const;

 private:
  Clock::duration hold_;
  Clock::duration fade_;
  Clock::time_point shown_from_{};
  bool shown_ = false;
  bool pinned_ = false;
};

}  // namespace tw::hosts
