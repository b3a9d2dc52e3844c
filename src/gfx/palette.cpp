// SPDX-License-Identifier: MIT
#include "gfx/palette.h"

#include <algorithm>
#include <cstddef>

#include "gfx/screen.h"
#include "platform/services.h"
#include "runtime/checked_file.h"

namespace tw {

// Keeps the palette in memory apart from the display's registers. The loaders and builders change
// only memory, so a new palette shows once SetPalette has sent it to the registers. AdvanceGlow
// goes the other way: it writes one register directly and leaves the palette in memory as it was.
PaletteState palette_state;

namespace {

struct Entry {
  uint8_t index;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Bright yellow through orange and red to near-black.
constexpr Entry kFireColours[] = {
    {32, 63, 63, 2}, {33, 62, 50, 1}, {34, 62, 40, 0}, {35, 63, 28, 0},
    {36, 58, 17, 0}, {37, 50, 11, 0}, {38, 46, 6, 0},  {39, 36, 4, 0},
    {40, 26, 2, 0},  {41, 22, 2, 0},  {42, 2, 2, 0},
};

// In the order the default palette sets them.
constexpr Entry kNamedColours[] = {
    {149, 39, 27, 3}, {150, 39, 39, 3}, {70, 63, 39, 15},
    {82, 15, 39, 63}, {83, 15, 27, 63}, {248, 63, 22, 3},
};

constexpr int kGreyRampEntries = 64;
// The 768 palette bytes from here end at 32 + 768 = 800, where the image's rows begin.
constexpr int64_t kImagePaletteOffset = 32;
constexpr uint8_t kGlowIndex = 255;
constexpr uint8_t kGlowRed = 63;
constexpr uint8_t kGlowTop = 62;
constexpr int16_t kFullStripRow = 1;
constexpr int16_t kSparseStripRow = 2;
constexpr int kSparseStripStep = 5;

// Three bytes per entry: index 255 starts at byte 765 and fills the last three of the 768.
void WriteEntry(const Entry& entry) {
  uint8_t* rgb = palette_state.palette.data() + 3 * std::size_t{entry.index};
  rgb[0] = entry.red;
  rgb[1] = entry.green;
  rgb[2] = entry.blue;
}

}  // namespace

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform::ProgramPaletteRegister(index, red, green, blue);
}

void SetPalette(const Palette& palette) {
  for (std::size_t i = 0; i < 256; ++i) {
    SetDacEntry(static_cast<uint8_t>(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
  }
}

void LoadPaletteFile(const std::string& name, Palette& palette) {
  // Read into a local block first, so the caller's palette changes only once the whole file block
  // has arrived.
  Palette block{};
  CheckedFile file(name);
  file.ReadExactly(block.data(), block.size());
  file.Close();
  std::copy(block.begin(), block.end(), palette.begin());
}

// One read of the whole block: a file that ends inside the palette still
// leaves the entries before its end set and stops the program on a short
// read, as reading it byte by byte would, without a read call a byte.
void LoadPaletteFromImage(const std::string& image_name) {
  CheckedFile file(image_name);
  file.Seek(kImagePaletteOffset);
  file.ReadExactly(palette_state.palette.data(), palette_state.palette.size());
  file.Close();
}

void BuildDefaultPalette() {
  for (int i = 0; i < kGreyRampEntries; ++i) {
    const auto level = static_cast<uint8_t>(i);
    WriteEntry({level, level, level, level});
  }
  for (const Entry& entry : kNamedColours) WriteEntry(entry);
  // Has to follow the grey ramp, which covers entries 0 to 63 and would otherwise overwrite the
  // fire colours at 32 to 42.
  SetFirePalette();
}

void SetFirePalette() {
  for (const Entry& entry : kFireColours) WriteEntry(entry);
}

void AdvanceGlow() {
  PaletteState& glow = palette_state;
  // The level moves even while the glow is disabled, so enabling it joins the cycle at its current
  // point. Rising from 62 gives 63, which turns it downwards; falling from 1 gives 0, which turns
  // it up again.
  glow.glow_level =
      static_cast<uint8_t>(glow.glow_rising ? glow.glow_level + 1 : glow.glow_level - 1);
  if (glow.glow_level > kGlowTop) glow.glow_rising = false;
  if (glow.glow_level < 1) glow.glow_rising = true;
  if (glow.glow_enabled) SetDacEntry(kGlowIndex, kGlowRed, glow.glow_level, 0);
}

namespace {

// Whether the strip's pixels already hold their entries: nearly every frame,
// so the strips are drawn again only when something drew over them.
bool StripHeld(const Screen& screen, int16_t row, int step) {
  const uint8_t* line = screen.data() + std::size_t{kScreenWidth} * static_cast<std::size_t>(row);
  unsigned differ = 0;
  for (int k = 0; k <= 255; k += step) differ |= line[k] ^ static_cast<unsigned>(k);
  return differ == 0;
}

bool StripsHeld(const Screen& screen) {
  return StripHeld(screen, kFullStripRow, 1) &&
         StripHeld(screen, kSparseStripRow, kSparseStripStep);
}

}  // namespace

void DrawPaletteStrips() {
  if (StripsHeld(*screens.scene_buffer) && (settings.smooth_view || StripsHeld(*screens.display))) {
    return;
  }
  for (int k = 0; k <= 255; ++k) {
    Plot(static_cast<int16_t>(k), kFullStripRow, static_cast<uint8_t>(k));
  }
  for (int k = 0; k <= 255; k += kSparseStripStep) {
    Plot(static_cast<int16_t>(k), kSparseStripRow, static_cast<uint8_t>(k));
  }
}

}  // namespace tw
