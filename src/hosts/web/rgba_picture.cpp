#include "hosts/web/rgba_picture.h"

#include <array>
#include <cstring>

#include "hosts/pictures/png_writer.h"

namespace tw::hosts {

void PaintRgba(const uint8_t* frame_buffer, const uint8_t* palette_registers, uint8_t* rgba) {
  // 256 colours once, then one four-byte copy a pixel.
  std::array<uint8_t, 4 * 256> colours{};
  for (std::size_t index = 0; index < 256; ++index) {
    for (std::size_t c = 0; c < 3; ++c) {
      colours[4 * index + c] = WidenComponent(palette_registers[3 * index + c]);
    }
    colours[4 * index + 3] = 0xFF;
  }
  for (std::size_t i = 0; i < std::size_t{kScreenBytes}; ++i) {
    std::memcpy(rgba + 4 * i, colours.data() + 4 * std::size_t{frame_buffer[i]}, 4);
  }
}

}  // namespace tw::hosts
