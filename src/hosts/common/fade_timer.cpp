// SPDX-License-Identifier: MIT
#include "hosts/common/fade_timer.h"

namespace tw::hosts {

uint8_t FadeTimer::Opacity(Clock::time_point now) const {
  if (pinned_) return 255;
  if (!shown_ || now < shown_from_) return 0;
  const Clock::duration since = now - shown_from_;
  if (since < hold_) return 255;
  const Clock::duration fading = since - hold_;
  if (fading >= fade_ || fade_ <= Clock::duration::zero()) return 0;
  // The rest of the fade in 1/255 steps, exactly on the clock's ticks.
  const Clock::duration left = fade_ - fading;
  return static_cast<uint8_t>(left.count() * 255 / fade_.count());
}

}  // namespace tw::hosts
