// SPDX-License-Identifier: MIT
#include "hosts/web/page_speed.h"

#include "hosts/common/speed_ladder.h"

namespace tw::hosts {

PageSpeed::HostKey PageSpeed::KeyOf(std::string_view code) {
  if (code == "F5") return HostKey::kSlower;
  if (code == "F6") return HostKey::kFaster;
  if (code == "F7") return HostKey::kUnpacedWhileHeld;
  return HostKey::kNone;
}

// The result compares the rate in force before and after, so pressing F7 when the chosen speed is
// already unpaced returns false.
bool PageSpeed::Key(HostKey key, bool down, bool repeat) {
  const int before = rate();
  switch (key) {
    case HostKey::kSlower:
    case HostKey::kFaster:
      // A key held down steps once, as in the window.
      if (down && !repeat) return Step(key == HostKey::kSlower ? -1 : 1);
      break;
    case HostKey::kUnpacedWhileHeld:
      unpaced_held_ = down;
      break;
    case HostKey::kNone:
      break;
  }
  return rate() != before;
}

bool PageSpeed::Step(int direction) {
  const int before = rate();
  // The rung moves even while F7 is held, but the rate stays unpaced, so this returns false and
  // the new rung shows once F7 is let go.
  chosen_ = direction < 0 ? SlowerSpeed(chosen_) : FasterSpeed(chosen_);
  return rate() != before;
}

bool PageSpeed::LetGo() {
  const int before = rate();
  unpaced_held_ = false;
  return rate() != before;
}

// Holding F7 covers chosen_ without overwriting it, so letting go brings the chosen speed back.
int PageSpeed::rate() const {
  return unpaced_held_ ? kUnpaced : chosen_;
}

}  // namespace tw::hosts
