// SPDX-License-Identifier: MIT
#include "input/keyboard.h"

#include "platform/scan_codes.h"

namespace tw {

KeyboardState keyboard;

namespace {
constexpr std::size_t kMakeCodeEntries = 0x80;  // the entries the handler writes
}  // namespace

// The host has no keyboard controller to acknowledge and no interrupt
// controller to signal: the byte arrives as the argument, and the dispatcher
// keeps interrupts off until the handler returns. Only the table and the last
// byte are left to do. A lone 80h carries no key, so it changes no entry.
void KeyboardIsr(uint8_t byte) {
  if (byte < kScanBreakBit) {
    keyboard.key_down[byte] = 1;
  } else if (byte > kScanBreakBit) {
    keyboard.key_down[static_cast<uint8_t>(byte - kScanBreakBit)] = 0;
  }
  keyboard.last_scan = byte;
}

void InstallKeyboard() {
  // Cleared while the previous handler is still in place; the upper half is
  // never written and stays false from program start.
  for (std::size_t code = 0; code < kMakeCodeEntries; ++code) keyboard.key_down[code] = 0;
  platform::DisableInterrupts();
  keyboard.old_keyboard_handler = platform::GetVector(platform::Irq::kKeyboard);
  platform::SetVector(platform::Irq::kKeyboard, KeyboardIsr);
  platform::EnableInterrupts();
}

void RemoveKeyboard() {
  platform::DisableInterrupts();
  platform::SetVector(platform::Irq::kKeyboard, keyboard.old_keyboard_handler);
  platform::EnableInterrupts();
  FlushBiosKeys();
}

// Keys typed before the handler went in wait in the BIOS buffer all run long;
// they must not reach the shell after the program ends.
void FlushBiosKeys() {
  platform::DiscardTypedKeys();
}

}  // namespace tw
