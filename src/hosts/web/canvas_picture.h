// The display as the page's canvas takes it: 320 x 200 pixels of red, green,
// blue and alpha, each pixel its palette register's colour widened from six
// to eight bits exactly as the runner's pictures are, and opaque. Kept from
// frame to frame: only what looks different is widened again, and the page
// is told the rectangle to send to the canvas.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hosts/common/changed_rows.h"
#include "platform/picture_size.h"

namespace tw::hosts {

inline constexpr std::size_t kCanvasPictureBytes = std::size_t{4} * kScreenBytes;

// Columns x..x+width-1 of rows y..y+height-1; nothing when width is 0.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width == 0; }
  bool operator==(const PictureRect&) const = default;
};

class CanvasPicture {
 public:
  CanvasPicture();

  // Takes the display as it is now and returns the rectangle around every
  // pixel that looks different from the display taken last (all of it when
  // `everything`). The colours are widened once per change of a register,
  // and only the changed pixels are painted.
  PictureRect Take(const uint8_t* frame_buffer, const uint8_t* palette_registers, bool everything);

  const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(rgba_.data()); }

 private:
  ShownPicture shown_;
  // Each pixel's four bytes as one word, in the order they lie in memory.
  std::array<uint32_t, 256> colours_{};  // shown_.palette widened
  std::array<uint32_t, kScreenBytes> rgba_{};
};

}  // namespace tw::hosts
