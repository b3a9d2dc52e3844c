// SPDX-License-Identifier: MIT
// The bytes one boundary hands to the keyboard and mouse handlers, raised
// there and kept for the recording, which gets them in one piece per device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hosts/common/recording_hook.h"
#include "platform/services.h"

namespace tw::hosts {

class DeliveredBytes {
 public:
  // A new boundary: nothing delivered yet.
  void Clear() { key_count_ = mouse_count_ = 0; }
  void Key(uint8_t byte) {
    platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
    if (key_count_ < keys_.size()) keys_[key_count_++] = byte;
  }
  void Mouse(uint8_t byte) {
    platform::RaiseInterrupt(platform::Irq::kMouse, byte);
    if (mouse_count_ < mouse_.size()) mouse_[mouse_count_++] = byte;
  }
  // What this boundary delivered to each device, in order.
  std::span<const uint8_t> key_bytes() const { return {keys_.data(), key_count_}; }
  std::span<const uint8_t> mouse_bytes() const { return {mouse_.data(), mouse_count_}; }
  // What this boundary delivered, to the recorder.
  void Record(RecordingHook& recorder, uint32_t boundary) const {
    recorder.KeyBytes(boundary, key_bytes());
    recorder.MouseBytes(boundary, mouse_bytes());
  }

 private:
  std::array<uint8_t, 1024> keys_{};
  std::size_t key_count_ = 0;
  std::array<uint8_t, 64> mouse_{};
  std::size_t mouse_count_ = 0;
};

}  // namespace tw::hosts
