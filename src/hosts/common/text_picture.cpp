// SPDX-License-Identifier: MIT
#include "hosts/common/text_picture.h"

#include <algorithm>
#include <cstddef>

namespace tw::hosts {

// Cuts the text to the columns available, skips the work if that cut text is already drawn, and
// otherwise repaints the box and sets the glyph pixels over it.
bool TextPicture::Draw(std::string_view text) {
  // One column a character, however many bytes of UTF-8 it takes; what
  // does not fit is cut.
  std::array<char32_t, kTextColumns> characters{};
  int columns = 0;
  std::size_t length = 0;
  while (length < text.size() && columns < kTextColumns) {
    length += NextCodePoint(text, length, characters[static_cast<std::size_t>(columns++)]);
  }
  text = text.substr(0, length);
  // Compared after the cut, so texts that differ only beyond the last column count as the same.
  // drawn_once_ lets a first empty text through, which would otherwise match the empty initial
  // state.
  if (drawn_once_ && std::string_view(drawn_.data(), drawn_length_) == text) return false;
  drawn_once_ = true;
  std::copy(text.begin(), text.end(), drawn_.begin());
  drawn_length_ = text.size();
  // The last glyph needs no gap after it, hence the - 1; a full 120 columns gives exactly
  // kTextPictureWidth.
  width_ = columns == 0 ? 0 : columns * kGlyphAdvance - 1 + 2 * kTextPadding;
  // Clears the full width, or a longer earlier text would remain to the right of the new box.
  std::fill(pixels_.begin(), pixels_.end(), 0u);
  for (int y = 0; y < kTextPictureHeight; ++y) {
    uint32_t* row = pixels_.data() + static_cast<std::size_t>(y * kTextPictureWidth);
    std::fill(row, row + width_, kTextBox);
  }
  for (int column = 0; column < columns; ++column) {
    const GlyphRows& glyph = GlyphForCodePoint(characters[static_cast<std::size_t>(column)]);
    const int left = kTextPadding + column * kGlyphAdvance;
    for (int y = 0; y < kGlyphHeight; ++y) {
      const uint8_t bits = glyph[static_cast<std::size_t>(y)];
      uint32_t* row =
          pixels_.data() + static_cast<std::size_t>((kTextPadding + y) * kTextPictureWidth + left);
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The leftmost pixel is the highest of the low kGlyphWidth bits; clear bits keep the box
        // colour.
        if ((bits >> (kGlyphWidth - 1 - x) & 1u) != 0) row[x] = kTextInk;
      }
    }
  }
  return true;
}

}  // namespace tw::hosts
