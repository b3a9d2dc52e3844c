#include "gfx/palette.h"

#include "platform/services.h"

namespace tw {

PaletteState palette_state;

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform::ProgramPaletteRegister(index, red, green, blue);
}

// Not built yet: the palette sources, fire colours, glow and strips.
void SetPalette(const Palette& /*palette*/) {}
void LoadPaletteFile(const std::string& /*name*/, Palette& /*palette*/) {}
void LoadPaletteFromImage(const std::string& /*image_name*/) {}
void BuildDefaultPalette() {}
void SetFirePalette() {}
void AdvanceGlow() {}
void DrawPaletteStrips() {}

}  // namespace tw
