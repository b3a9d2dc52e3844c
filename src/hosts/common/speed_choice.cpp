// SPDX-License-Identifier: MIT
#include "hosts/common/speed_choice.h"

#include "hosts/common/speed_ladder.h"

namespace tw::hosts {

// Keeps the chosen rung apart from the held state, so letting go brings the chosen speed back.
// Changes are judged by rate() before and after: a rung stepped while unpaced is held moves
// chosen_ yet returns false.
bool SpeedChoice::Key(HostKey key, bool down, bool repeat) {
  const int before = rate();
  switch (key) {
    case HostKey::kSlower:
    case HostKey::kFaster:
      // A key held down steps once.
      if (down && !repeat) return Step(key == HostKey::kSlower ? -1 : 1);
      break;
    // Repeats need no check: setting the flag again leaves the rate alone.
    case HostKey::kUnpacedWhileHeld:
      unpaced_held_ = down;
      break;
    case HostKey::kNone:
      break;
  }
  return rate() != before;
}

bool SpeedChoice::Step(int direction) {
  const int before = rate();
  chosen_ = direction < 0 ? SlowerSpeed(chosen_) : FasterSpeed(chosen_);
  return rate() != before;
}

bool SpeedChoice::LetGo() {
  const int before = rate();
  unpaced_held_ = false;
  return rate() != before;
}

int SpeedChoice::rate() const {
  return unpaced_held_ ? kUnpaced : chosen_;
}

}  // namespace tw::hosts
