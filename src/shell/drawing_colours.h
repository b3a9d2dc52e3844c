// SPDX-License-Identifier: MIT
// The palette entries the program draws in by itself, whatever the scene:
// particles, the tracer, marked and blocked particles, the fire colours, the
// cursor marker, and walls drawn by hand and with the line tool. A scene made
// elsewhere leaves them their usual colours where it can.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

std::vector<uint8_t> DrawingColourIndices();

}  // namespace tw
