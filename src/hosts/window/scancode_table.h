// SPDX-License-Identifier: MIT
// Which PC keyboard key (scan code set 1) sits at the position of an SDL key.
// Keys are taken by position, so the layout the desktop uses does not matter.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

#include "hosts/common/pc_key.h"

namespace tw::hosts {

// The PC key for an SDL key position; none for keys the system never sees
// (F1 and F11, which the window keeps for itself, and keys without a set-1
// code).
std::optional<PcKey> PcKeyFor(SDL_Scancode scancode);

}  // namespace tw::hosts
