// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/host.h"
#include "platform/machine_state.h"
#include "platform/services.h"

namespace tw::platform {
namespace {

std::array<uint8_t, kFrameBufferBytes> frame_buffer{};
std::array<uint8_t, kPaletteRegisterBytes> palette_registers{};

}  // namespace

void ResetVideoMemory() {
  frame_buffer.fill(0);
  palette_registers.fill(0);
}

void SaveVideoState(uint8_t* out) {
  std::memcpy(out, frame_buffer.data(), kFrameBufferBytes);
  std::memcpy(out + kFrameBufferBytes, palette_registers.data(), kPaletteRegisterBytes);
}

void RestoreVideoState(const uint8_t* in) {
  std::memcpy(frame_buffer.data(), in, kFrameBufferBytes);
  std::memcpy(palette_registers.data(), in + kFrameBufferBytes, kPaletteRegisterBytes);
}

uint8_t* FrameBuffer() {
  return frame_buffer.data();
}

const uint8_t* PaletteRegisters() {
  return palette_registers.data();
}

void ProgramPaletteRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = palette_registers.data() + 3 * std::size_t{index};
  entry[0] = red & 0x3F;
  entry[1] = green & 0x3F;
  entry[2] = blue & 0x3F;
}

void EnterGraphicsMode() {
  frame_buffer.fill(0);
  ActiveHost().OnEnterGraphics();
}

void LeaveGraphicsMode() {
  ActiveHost().OnLeaveGraphics();
  // Text mode came back empty with the cursor at the top line; a terminal's
  // screen is cleared so what follows starts at its top, but its scrollback
  // keeps the command line and the banner. A pipe or a file gets nothing.
  if (isatty(STDOUT_FILENO) == 1) WriteText("\x1b[H\x1b[2J");
}

}  // namespace tw::platform
