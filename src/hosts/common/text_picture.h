// SPDX-License-Identifier: MIT
// A line of text in the built-in font on a translucent dark box, as 32-bit
// pixels with alpha (0xAARRGGBB) in a buffer of fixed size, so that drawing
// a new text never allocates. A host scales it by a whole factor over the
// picture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "hosts/common/bitmap_font.h"

namespace tw::hosts {

inline constexpr int kTextColumns = 120;  // characters; longer texts are cut
inline constexpr int kTextPadding = 2;
inline constexpr int kTextPictureWidth = kTextColumns * kGlyphAdvance - 1 + 2 * kTextPadding;
inline constexpr int kTextPictureHeight = kGlyphHeight + 2 * kTextPadding;
inline constexpr uint32_t kTextInk = 0xFFFFFFFFu;
inline constexpr uint32_t kTextBox = 0xB4000000u;  // black, about 70 % opaque

class TextPicture {
 public:
  // Draws the text unless it is the one drawn already; returns whether the
  // pixels changed.
  bool Draw(std::string_view text);

  // The part of the buffer the text covers; each row kTextPictureWidth
  // pixels apart. 0 wide for an empty text.
  int width() const { return width_; }
  static constexpr int height() { return kTextPictureHeight; }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* pixels() { return pixels_.data(); }
  uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * kTextPictureWidth + x)];
  }

 private:
  std::array<uint32_t, kTextPictureWidth * kTextPictureHeight> pixels_{};
  std::array<char, kTextColumns * 4> drawn_{};  // UTF-8: up to four bytes a column
  std::size_t drawn_length_ = 0;
  bool drawn_once_ = false;
  int width_ = 0;
};

}  // namespace tw::hosts
