// SPDX-License-Identifier: MIT
// A small built-in font for what the hosts write over the picture: 5 x 8
// cells (7 rows above the baseline, one below for descenders) for the
// digits, both cases of letters, the punctuation the hosts' texts use and
// the minus sign.
// Built in, so the status line never depends on a font being installed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tw::hosts {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;  // one blank column between letters

// One row per byte, the leftmost pixel in bit 4.
using GlyphRows = std::array<uint8_t, kGlyphHeight>;

// The glyph of a character; a blank for the space, and a hollow box for a
// character the font does not have.
const GlyphRows& GlyphFor(char character);
// The same for a code point: ASCII and U+2212, the minus sign.
const GlyphRows& GlyphForCodePoint(char32_t code_point);
// The texts are UTF-8: the code point that starts at text[at] (U+FFFD for a
// byte that is none), and how many bytes it took.
std::size_t NextCodePoint(std::string_view text, std::size_t at, char32_t& code_point);

}  // namespace tw::hosts
