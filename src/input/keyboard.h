// SPDX-License-Identifier: MIT
// The keyboard interrupt handler: a table of the keys held down, by scan code,
// and the last byte the keyboard sent.
#pragma once

#include <array>
#include <cstdint>

#include "platform/services.h"

namespace tw {

struct KeyboardState {
  std::array<uint8_t, 256> key_down{};  // 0 or 1; entries 128..255 stay 0
  uint8_t last_scan = 0;
  platform::InterruptHandler old_keyboard_handler = nullptr;
};
extern KeyboardState keyboard;

void KeyboardIsr(uint8_t byte);
void InstallKeyboard();
void RemoveKeyboard();
void FlushBiosKeys();

}  // namespace tw
