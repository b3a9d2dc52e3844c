// SPDX-License-Identifier: MIT
// How the targets that drive the hosts' input read a fuzzer's bytes: one at a
// time (0 once they run out), and a key press or release from one byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/common/pc_key.h"

namespace tw::fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The make codes keys have (01h..5Dh, a few to spare), Esc among them: from
// 60h up a break code would read as a prefix or a reply of the keyboard
// controller. The byte's top bit says released.
inline constexpr int kLastMakeCode = 0x5F;

inline hosts::PcKey KeyFrom(uint8_t byte) {
  return {static_cast<uint8_t>(1 + (byte & 0x7F) % kLastMakeCode), (byte & 0x80) != 0};
}

}  // namespace tw::fuzz
