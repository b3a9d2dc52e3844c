// SPDX-License-Identifier: MIT
// A host's pace as its own keys choose it: the rung stepped with the slower
// and faster keys (F5, F6, or the page's speed buttons), and unpaced while
// F7 is held. The system never sees any of it, so a run replays the same
// whatever the pace was.
#pragma once

namespace tw::hosts {

class SpeedChoice {
 public:
  // frames_per_second: the start (0 unpaced), which need not be on the ladder.
  explicit SpeedChoice(int frames_per_second) : chosen_(frames_per_second) {}

  enum class HostKey { kNone, kSlower, kFaster, kUnpacedWhileHeld };

  // A host key went down or up; returns whether the rate changed.
  bool Key(HostKey key, bool down, bool repeat);
  // One rung slower (direction < 0) or faster; returns whether the rate changed.
  bool Step(int direction);
  // The host lost the keyboard: a held F7 is let go. Returns whether the
  // rate changed.
  bool LetGo();

  // Frames a second from now on, 0 unpaced.
  int rate() const;

 private:
  int chosen_;
  bool unpaced_held_ = false;
};

}  // namespace tw::hosts
