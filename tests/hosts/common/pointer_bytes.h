// SPDX-License-Identifier: MIT
// The serial-mouse bytes a pointer hands over at one boundary, for the
// tests of the shared pointer queue and of the hosts that feed it.
#pragma once

#include <cstdint>
#include <vector>

namespace tw::hosts::pointer_test {

// Whatever hands over its packets as PointerQueue::HandOver does.
template <typename Pointer>
std::vector<uint8_t> Boundary(Pointer& pointer, int32_t cursor_x, int32_t cursor_y) {
  std::vector<uint8_t> bytes;
  pointer.HandOver(cursor_x, cursor_y, [&bytes](uint8_t byte) { bytes.push_back(byte); });
  return bytes;
}

}  // namespace tw::hosts::pointer_test
