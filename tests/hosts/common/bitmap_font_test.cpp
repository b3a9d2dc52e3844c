// SPDX-License-Identifier: MIT
#include "hosts/common/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tw::hosts {
namespace {

// Compares glyphs as whole sets of rows: those of the characters listed here with each other and
// with the box for unknown characters, which is fetched through '\x01'. A character added to the
// list must have its own glyph, fit the cell and keep to the rule for the last row.
const char kTexts[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,:-/()%+=_'!?*";

TEST(BitmapFont, EveryCharacterTheHostsWriteHasAGlyphOfItsOwn) {
  const GlyphRows& unknown = GlyphFor('\x01');
  std::set<GlyphRows> seen;
  // The string leaves out the array's closing NUL, which draws the box and would fail.
  for (const char c : std::string(kTexts)) {
    const GlyphRows& glyph = GlyphFor(c);
    EXPECT_NE(glyph, unknown) << c;
    EXPECT_TRUE(seen.insert(glyph).second) << c << " looks like another character";
    for (const uint8_t row : glyph) EXPECT_EQ(row >> kGlyphWidth, 0) << c << ": wider than a cell";
  }
  // Only the letters that reach below the line use the last row.
  for (const char c : std::string(kTexts)) {
    const bool descends = std::string("gjpqy,").find(c) != std::string::npos;
    EXPECT_EQ(GlyphFor(c)[kGlyphHeight - 1] != 0, descends && c != ',') << c;
  }
}

TEST(BitmapFont, TheSpaceIsBlankAndUnknownCharactersAreABox) {
  for (const uint8_t row : GlyphFor(' ')) EXPECT_EQ(row, 0);
  for (const char c : {'\0', '\x7F', '\xC3', '~', '@'}) {
    EXPECT_EQ(GlyphFor(c), GlyphFor('\x01')) << int{static_cast<unsigned char>(c)};
  }
  EXPECT_EQ(GlyphFor('\x01')[0], 0x1F);
}

// The minus sign is the plus's bar, wider than the hyphen; every other
// character beyond ASCII is the box.
TEST(BitmapFont, TheMinusSignHasAGlyphOfItsOwn) {
  const GlyphRows& minus = GlyphForCodePoint(U'\u2212');
  EXPECT_NE(minus, GlyphFor('-'));
  EXPECT_NE(minus, GlyphFor('\x01'));
  EXPECT_EQ(minus[3], GlyphFor('+')[3]);
  for (const char c : std::string(kTexts)) EXPECT_EQ(GlyphForCodePoint(char32_t(c)), GlyphFor(c));
  for (const char32_t c : {U'\u00e9', U'\u2013', char32_t{0xFFFD}, char32_t{0x110000}}) {
    EXPECT_EQ(GlyphForCodePoint(c), GlyphFor('\x01'));
  }
}

// The '1' as drawn: a pixel-exact check of one glyph's art.
TEST(BitmapFont, GlyphRowsReadLeftToRightFromTheHighBit) {
  // The higher bit is further left: 0x04 is the middle of five columns, and 0x0C adds the pixel to
  // its left.
  const GlyphRows one{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00};
  EXPECT_EQ(GlyphFor('1'), one);
}

}  // namespace
}  // namespace tw::hosts
