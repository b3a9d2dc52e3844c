// SPDX-License-Identifier: MIT
#include "hosts/common/screenshot.h"

#include "hosts/common/colour_widening.h"
#include "hosts/common/picture_scaler.h"

namespace tw::hosts {

// Turns a frame into packed RGB bytes in three passes: the palette becomes a table of 32-bit
// colours, ScalePicture draws the frame through that table into a temporary buffer, and each
// 32-bit pixel is then split into three bytes.
RgbPicture Screenshot(const uint8_t* frame_buffer, const uint8_t* palette_registers,
                      Aspect aspect) {
  const Size shape = Shape(aspect);
  RgbPicture picture{shape.w * kScreenshotScale, shape.h * kScreenshotScale, {}};
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint8_t* entry = palette_registers + 3 * i;
    // Packed as 0x00RRGGBB, the order the last loop takes apart again; entry 5, for instance,
    // starts at byte 15.
    colours[i] = uint32_t{WidenComponent(entry[0])} << 16 |
                 uint32_t{WidenComponent(entry[1])} << 8 | WidenComponent(entry[2]);
  }
  // Widened before multiplying, so the product is not formed in int.
  const auto pixels =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  std::vector<uint32_t> scaled(pixels);
  ScalePicture(frame_buffer, colours, {0, 0, picture.width, picture.height}, scaled.data(),
               picture.width);
  picture.rgb.resize(3 * pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    picture.rgb[3 * i] = static_cast<uint8_t>(scaled[i] >> 16);
    picture.rgb[3 * i + 1] = static_cast<uint8_t>(scaled[i] >> 8);
    picture.rgb[3 * i + 2] = static_cast<uint8_t>(scaled[i]);
  }
  return picture;
}

}  // namespace tw::hosts
