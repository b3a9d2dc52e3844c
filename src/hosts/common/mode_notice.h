// SPDX-License-Identifier: MIT
// The brief notice a host shows when a key changed the run's state: what
// changed between two readings of the flags, in a few words, e.g. "gas on",
// "paused", "drift period 6", "1101 particles"; several changes at once are
// joined with ", ". Nothing when nothing changed.
#pragma once

#include <string>

#include "hosts/common/run_flags.h"

namespace tw::hosts {

// Appends the notice to text (the caller clears it); returns whether
// anything changed.
bool ComposeModeNotice(const RunFlags& before, const RunFlags& after, std::string& text);

}  // namespace tw::hosts
