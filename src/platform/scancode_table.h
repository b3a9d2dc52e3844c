// Which PC keyboard key (scan code set 1) sits at the position of an SDL key.
// Keys are taken by position, so the layout the desktop uses does not matter.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace tw::platform {

struct PcKey {
  uint8_t make = 0;       // 01h..7Fh
  bool extended = false;  // sent behind the E0h prefix
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

inline constexpr uint8_t kExtendedPrefix = 0xE0;
inline constexpr uint8_t kBreakBit = 0x80;

// The PC key for an SDL key position; none for keys the system never sees
// (F11, which the window keeps for itself, and keys without a set-1 code).
std::optional<PcKey> PcKeyFor(SDL_Scancode scancode);

}  // namespace tw::platform
