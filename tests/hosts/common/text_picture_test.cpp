// SPDX-License-Identifier: MIT
#include "hosts/common/text_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::hosts {
namespace {

TEST(TextPicture, DrawsEachGlyphOnTheBoxAtItsAdvance) {
  TextPicture picture;
  ASSERT_TRUE(picture.Draw("1 a"));
  // Three advances less the one-pixel gap after the last letter, with padding on both sides.
  EXPECT_EQ(picture.width(), 3 * kGlyphAdvance - 1 + 2 * kTextPadding);
  for (int column = 0; column < 3; ++column) {
    const GlyphRows& glyph = GlyphFor("1 a"[column]);
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The leftmost pixel of a glyph row is its highest bit: x = 0 reads bit kGlyphWidth - 1,
        // and the last x reads bit 0.
        const bool ink = (glyph[static_cast<std::size_t>(y)] >> (kGlyphWidth - 1 - x) & 1) != 0;
        EXPECT_EQ(picture.At(kTextPadding + column * kGlyphAdvance + x, kTextPadding + y),
                  ink ? kTextInk : kTextBox)
            << "column " << column << " at " << x << "," << y;
      }
    }
  }
  // The padding and the gap between letters are the box; beyond the text,
  // nothing.
  EXPECT_EQ(picture.At(0, 0), kTextBox);
  EXPECT_EQ(picture.At(kTextPadding + kGlyphWidth, kTextPadding + 3), kTextBox);
  EXPECT_EQ(picture.At(picture.width() - 1, picture.height() - 1), kTextBox);
  // The first column past the current width reads as 0, which is neither ink nor box.
  EXPECT_EQ(picture.At(picture.width(), 0), 0u);
}

TEST(TextPicture, ANewTextReplacesTheOldOneWhollyAndTheSameTextIsNoChange) {
  TextPicture picture;
  ASSERT_TRUE(picture.Draw("1001 particles  gas"));
  // Draw tells whether the picture changed, so repeating the text yields false.
  EXPECT_FALSE(picture.Draw("1001 particles  gas"));
  ASSERT_TRUE(picture.Draw("."));
  EXPECT_EQ(picture.width(), kGlyphWidth + 2 * kTextPadding);
  int ink = 0;
  // Scans the whole buffer and not just the new width, so that ink left over to the right of the
  // short text would be counted.
  for (int y = 0; y < kTextPictureHeight; ++y)
    for (int x = 0; x < kTextPictureWidth; ++x) ink += picture.At(x, y) == kTextInk ? 1 : 0;
  EXPECT_EQ(ink, 4);  // the full stop's 2 x 2, nothing left of the old text
  // Going to an empty text is a change too, and it leaves no box at all: the width is 0, not twice
  // the padding.
  ASSERT_TRUE(picture.Draw(""));
  EXPECT_EQ(picture.width(), 0);
  EXPECT_EQ(picture.At(0, 0), 0u);
}

TEST(TextPicture, ATextTooLongIsCutToTheBuffer) {
  TextPicture picture;
  ASSERT_TRUE(picture.Draw(std::string(3 * kTextColumns, 'x')));
  EXPECT_EQ(picture.width(), kTextPictureWidth);
  EXPECT_FALSE(picture.Draw(std::string(kTextColumns, 'x')));  // the same once cut
  // Columns are characters: a text of minus signs is cut at as many.
  std::string minuses;
  for (int k = 0; k < 2 * kTextColumns; ++k) minuses += "\u2212";
  ASSERT_TRUE(picture.Draw(minuses));
  EXPECT_EQ(picture.width(), kTextPictureWidth);
  EXPECT_FALSE(picture.Draw(minuses.substr(0, 3 * kTextColumns)));
}

// The texts are UTF-8: the minus sign is one column with its own glyph,
// and bytes that are no character of the font's (a sequence cut short, a
// lone continuation byte, another character) are one box each, never
// anything read past the text.
TEST(TextPicture, AMultiByteCharacterIsOneColumn) {
  struct Case {
    std::string text;
    std::vector<char32_t> shown;
  } cases[] = {
      {"\u22121", {U'\u2212', U'1'}},
      {"a\xE2\x88", {U'a', 0xFFFD, 0xFFFD}},
      {"\x88-", {0xFFFD, U'-'}},
      {"\u00e9!", {U'\u00e9', U'!'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    TextPicture picture;
    ASSERT_TRUE(picture.Draw(c.text));
    const int columns = static_cast<int>(c.shown.size());
    ASSERT_EQ(picture.width(), columns * kGlyphAdvance - 1 + 2 * kTextPadding);
    for (int column = 0; column < columns; ++column) {
      const GlyphRows& glyph = GlyphForCodePoint(c.shown[static_cast<std::size_t>(column)]);
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          const bool ink = (glyph[static_cast<std::size_t>(y)] >> (kGlyphWidth - 1 - x) & 1) != 0;
          EXPECT_EQ(picture.At(kTextPadding + column * kGlyphAdvance + x, kTextPadding + y),
                    ink ? kTextInk : kTextBox);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw::hosts
