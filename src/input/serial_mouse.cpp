#include "input/serial_mouse.h"

namespace tw {

MouseState mouse;

// Not built yet: the packet decoder.
void MouseIsr(uint8_t /*byte*/) {}

void InstallMouse() {
  platform::ResetMouseDriver();
  mouse.old_mouse_handler = platform::GetVector(platform::Irq::kMouse);
  platform::SetVector(platform::Irq::kMouse, MouseIsr);
}

void RemoveMouse() {
  platform::SetVector(platform::Irq::kMouse, mouse.old_mouse_handler);
}

}  // namespace tw
