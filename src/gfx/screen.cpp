// SPDX-License-Identifier: MIT
#include "gfx/screen.h"

#include <new>

#include "platform/exit_statuses.h"
#include "platform/services.h"
#include "runtime/runtime_error.h"

namespace tw {

ScreenState screens;

void EnterGraphics() {
  platform::EnterGraphicsMode();
  // The frame buffer is plain video memory; a Screen is laid over it.
  screens.display = new (platform::FrameBuffer()) Screen{};
  MarkWholeScreen(MarkedScreen::kDisplay);
  screens.graphics_active = true;
  AddStopHook(LeaveGraphics);
}

void LeaveGraphics() {
  RemoveStopHook(LeaveGraphics);
  platform::LeaveGraphicsMode();
  screens.graphics_active = false;
}

void ShowScene() {
  CopyScreen(*screens.last_screen, *screens.display);
}

void FillScreen(Screen& screen, uint8_t colour) {
  screen.fill(colour);
  MarkBytes(screen, 0, kScreenBytes);
}

void CopyScreen(const Screen& source, Screen& destination) {
  destination = source;
  MarkBytes(destination, 0, kScreenBytes);
}

Screen* AllocScreen() {
  uint8_t* block = platform::AllocateBlock(sizeof(Screen));
  if (block == nullptr) RuntimeErrorStop(kStatusOutOfMemory);
  screens.last_screen = new (block) Screen{};  // zeroed, so nothing reads stale memory
  // A new screen may take an old one's address: everything counts as written.
  MarkAllScreens();
  return screens.last_screen;
}

void FreeScreen() {
  platform::FreeBlock(reinterpret_cast<uint8_t*>(screens.last_screen));
  screens.last_screen = nullptr;
}

}  // namespace tw
