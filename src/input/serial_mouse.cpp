// SPDX-License-Identifier: MIT
#include "input/serial_mouse.h"

#include "gfx/screen.h"
#include "input/cursor.h"
#include "runtime/runtime_error.h"

namespace tw {

MouseState mouse;

namespace {

constexpr uint8_t kFirstByteMark = 0x40;
constexpr uint8_t kLeftButton = 0x20;
constexpr uint8_t kRightButton = 0x10;
constexpr uint16_t kPacketBytes = 3;

void DoNothing() {}

// One axis of a packet: six low bits from the data byte, the two high bits
// from the first byte, read as a two's-complement 8-bit count. The data byte
// is added whole, as the original did.
int32_t Movement(uint8_t data_byte, int32_t high_bits) {
  const int32_t value = int32_t{data_byte} + high_bits;
  return value >= 128 ? value - 256 : value;
}

void ApplyPacket() {
  const auto& packet = mouse.mouse_packet;
  const int32_t dx = Movement(packet[1], 64 * (packet[0] & 0x03));
  const int32_t dy = Movement(packet[2], 16 * (packet[0] & 0x0C));
  if (mouse.mouse_moves_cursor) {
    cursor.cursor_x = AddWrapping32(cursor.cursor_x, dx);
    cursor.cursor_y = AddWrapping32(cursor.cursor_y, dy);
  }
  cursor.draw_pressed = (packet[0] & kLeftButton) != 0;
  cursor.erase_pressed = (packet[0] & kRightButton) != 0;
  mouse.mouse_byte_index = 0;
}

}  // namespace

// The byte comes as the argument instead of from the serial port, and there
// is no interrupt controller to signal; the dispatcher keeps interrupts off
// until the handler returns.
void MouseIsr(uint8_t byte) {
  if ((byte & kFirstByteMark) != 0) mouse.mouse_byte_index = 0;
  mouse.mouse_packet[mouse.mouse_byte_index] = byte;
  ++mouse.mouse_byte_index;
  if (mouse.mouse_byte_index == kPacketBytes) ApplyPacket();
  if (!screens.graphics_active) return;
  ClampCursor();
  if (mouse.mouse_hook_enabled) mouse.mouse_hook();
}

void InstallMouse() {
  platform::ResetMouseDriver();  // its result tells nothing the system uses
  mouse.mouse_byte_index = 0;
  cursor.cursor_x = 0;
  cursor.cursor_y = 0;
  cursor.draw_pressed = false;
  cursor.erase_pressed = false;
  mouse.mouse_hook = DoNothing;
  mouse.mouse_hook_enabled = true;
  platform::DisableInterrupts();
  mouse.old_mouse_handler = platform::GetVector(platform::Irq::kMouse);
  platform::SetVector(platform::Irq::kMouse, MouseIsr);
  platform::EnableInterrupts();
  // An error stop must not leave the vector pointing at this handler.
  AddStopHook(RemoveMouse);
}

void RemoveMouse() {
  RemoveStopHook(RemoveMouse);
  platform::SetVector(platform::Irq::kMouse, mouse.old_mouse_handler);
}

}  // namespace tw
