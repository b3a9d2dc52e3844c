#include "input/keyboard.h"

namespace tw {

KeyboardState keyboard;

// Only the least the loop needs so far: every byte becomes last_scan.
void KeyboardIsr(uint8_t byte) {
  keyboard.last_scan = byte;
}

void InstallKeyboard() {
  keyboard.old_keyboard_handler = platform::GetVector(platform::Irq::kKeyboard);
  platform::SetVector(platform::Irq::kKeyboard, KeyboardIsr);
}

void RemoveKeyboard() {
  platform::SetVector(platform::Irq::kKeyboard, keyboard.old_keyboard_handler);
  FlushBiosKeys();
}

void FlushBiosKeys() {
  platform::DiscardTypedKeys();
}

}  // namespace tw
