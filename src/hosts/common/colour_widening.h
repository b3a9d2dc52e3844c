// SPDX-License-Identifier: MIT
// The palette registers hold six bits a component; every picture a host
// shows or writes has eight. The widening repeats the top bits below, so 0
// stays black and 63 becomes full white.
#pragma once

#include <cstdint>

namespace tw::hosts {

// A 6-bit palette component as an 8-bit colour value.
constexpr uint8_t WidenComponent(uint8_t c) {
  return static_cast<uint8_t>((c << 2) | (c >> 4));
}

}  // namespace tw::hosts
