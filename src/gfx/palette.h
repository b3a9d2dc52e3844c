// SPDX-License-Identifier: MIT
// The palette in memory, the display's palette registers, the three palette
// sources, the fire colours, the tracer's glow cycle and the palette strips.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tw {

using Palette = std::array<uint8_t, 768>;  // 256 entries of red, green, blue

struct PaletteState {
  Palette palette{};
  uint8_t glow_level = 0;  // 0..63
  bool glow_rising = false;
  bool glow_enabled = false;
};
extern PaletteState palette_state;

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void SetPalette(const Palette& palette);
void LoadPaletteFile(const std::string& name, Palette& palette);

// These write palette_state.palette and leave the registers alone.
void LoadPaletteFromImage(const std::string& image_name);
void BuildDefaultPalette();
void SetFirePalette();

void AdvanceGlow();
void DrawPaletteStrips();

}  // namespace tw
