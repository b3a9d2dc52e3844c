// The display as a picture: 320 x 200 RGB, each pixel's colour taken from the
// palette registers and widened from six to eight bits.
#pragma once

#include <cstdint>
#include <string>

namespace tw::hosts {

// A 6-bit palette component as an 8-bit colour value.
constexpr uint8_t WidenComponent(uint8_t c) {
  return static_cast<uint8_t>((c << 2) | (c >> 4));
}

// All or nothing: a picture that cannot be written whole leaves the file as
// it was. Returns an empty string, or what went wrong.
std::string WriteDisplayPng(const std::string& path, const uint8_t* frame_buffer,
                            const uint8_t* palette_registers);

}  // namespace tw::hosts
