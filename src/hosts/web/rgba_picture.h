// The display as the page's canvas takes it: 320 x 200 pixels of red, green,
// blue and alpha, each pixel its palette register's colour widened from six
// to eight bits exactly as the runner's pictures are, and opaque.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picture_size.h"

namespace tw::hosts {

inline constexpr std::size_t kRgbaPictureBytes = std::size_t{4} * kScreenBytes;

void PaintRgba(const uint8_t* frame_buffer, const uint8_t* palette_registers, uint8_t* rgba);

}  // namespace tw::hosts
