// SPDX-License-Identifier: MIT
// The status line a host draws over the picture, from the system's flags and
// the host's speed: the count and the motion always, then each mode that is
// on, the speed, and where the keys are, e.g.
//   "1001 particles  gas  drift 5  paused  70 fps  F1 keys"
#pragma once

#include <string>

#include "hosts/common/run_flags.h"

namespace tw::hosts {

// Appends the line to text (the caller clears it); keys_hint closes it, or
// nothing closes it when null (a host that lists its keys elsewhere).
void ComposeStatusLine(const RunFlags& flags, int frames_per_second, std::string& text,
                       const char* keys_hint = "F1 keys");

// "liquid", "gas" or "fire".
const char* MotionWord(Motion motion);

// "1 particle", "1001 particles"; appended.
void AppendParticleCount(std::string& text, int32_t count);

}  // namespace tw::hosts
