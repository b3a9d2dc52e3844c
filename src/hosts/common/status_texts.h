// SPDX-License-Identifier: MIT
// What a host shows of a run beside or over the picture, from the flags and
// the speed read after each frame: the status line (the count, the modes, the
// speed) and a brief notice of what changed ("gas on", "paused", "speed 140
// fps"), the same words in the window and on the page. Composed only when the
// flags or the speed changed, into strings kept between frames.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/common/run_flags.h"

namespace tw::hosts {

class StatusTexts {
 public:
  // keys_hint closes the line (null: nothing, for a host that lists its keys
  // elsewhere).
  explicit StatusTexts(const char* keys_hint);

  // A run's graphics begin: the next reading is where changes count from.
  void Start();

  struct Changes {
    bool line = false;
    bool notice = false;
  };
  // The flags and the speed after a frame, and how far back in the run the
  // picture is (0: the present), which the line shows as "−12.3 s".
  Changes Update(const RunFlags& flags, int frames_per_second, uint32_t frames_back = 0);
  // The host changed the speed: the notice says so.
  void SpeedChanged(int frames_per_second);

  const std::string& line() const { return line_; }
  const std::string& notice() const { return notice_; }

 private:
  const char* keys_hint_;
  RunFlags flags_{};
  int frames_per_second_ = -1;
  uint32_t frames_back_ = 0;
  bool known_ = false;
  std::string line_;
  std::string notice_;
};

}  // namespace tw::hosts
