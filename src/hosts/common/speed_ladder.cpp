// SPDX-License-Identifier: MIT
#include "hosts/common/speed_ladder.h"

#include <charconv>

namespace tw::hosts {

// Steps a frame rate along an ascending ladder whose last entry, 0, means unpaced and so has to be
// tested for before rates are compared as numbers. Stepping down from unpaced gives 560; stepping
// down from 10 or less gives the same rate back.
int SlowerSpeed(int frames_per_second) {
  if (frames_per_second == kUnpaced) return kSpeedLadder[kSpeedLadder.size() - 2];
  int slower = frames_per_second;
  for (const int rung : kSpeedLadder) {
    if (rung != kUnpaced && rung < frames_per_second) slower = rung;
  }
  return slower;
}

int FasterSpeed(int frames_per_second) {
  if (frames_per_second == kUnpaced) return kUnpaced;
  for (const int rung : kSpeedLadder) {
    // 100 goes to 140, while 560 or more reaches the unpaced rung.
    if (rung == kUnpaced || rung > frames_per_second) return rung;
  }
  return kUnpaced;
}

void AppendSpeed(std::string& text, int frames_per_second) {
  if (frames_per_second == kUnpaced) {
    text += "unpaced";
    return;
  }
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, frames_per_second);
  text.append(digits, result.ptr);
  text += " fps";
}

}  // namespace tw::hosts
