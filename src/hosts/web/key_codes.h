// SPDX-License-Identifier: MIT
// Which PC keyboard key (scan code set 1) sits at the position a browser
// names in KeyboardEvent.code. Keys are taken by position, so the keyboard
// layout the browser uses does not matter.
#pragma once

#include <optional>
#include <string_view>

#include "hosts/common/pc_key.h"
#include "hosts/common/speed_choice.h"

namespace tw::hosts {

// The PC key at a KeyboardEvent.code position; none for positions without a
// set-1 code (media keys, "Unidentified", anything unknown).
std::optional<PcKey> PcKeyForCode(std::string_view code);

// Which of the page's own speed keys (F5, F6, F7) a KeyboardEvent.code is, if
// any; the system never sees them.
SpeedChoice::HostKey SpeedKeyForCode(std::string_view code);

// Which of the page's own time travel keys (F8 back, F9 forward) a
// KeyboardEvent.code is, if any; the system never sees them either.
enum class TravelKey { kNone, kBack, kForward };
TravelKey TravelKeyForCode(std::string_view code);

}  // namespace tw::hosts
