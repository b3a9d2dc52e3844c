// SPDX-License-Identifier: MIT
// The serial mouse handler: decodes 3-byte Microsoft serial mouse packets into
// cursor movement and the draw and erase requests.
#pragma once

#include <array>
#include <cstdint>

#include "platform/services.h"

namespace tw {

struct MouseState {
  std::array<uint8_t, 3> mouse_packet{};
  uint16_t mouse_byte_index = 0;
  bool mouse_moves_cursor = false;
  void (*mouse_hook)() = nullptr;
  bool mouse_hook_enabled = false;
  platform::InterruptHandler old_mouse_handler = nullptr;
};
extern MouseState mouse;

void MouseIsr(uint8_t byte);
void InstallMouse();
void RemoveMouse();

}  // namespace tw
