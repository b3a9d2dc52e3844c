// SPDX-License-Identifier: MIT
#include "hosts/window/scancode_table.h"

#include <gtest/gtest.h>

namespace tw::hosts {
namespace {

// One expected translation: an SDL key, its set one make code, and whether E0h goes before it. The
// flag is needed because codes are shared: Return and the keypad's Enter are both 1Ch, and only
// the second is extended.
struct KeyCase {
  SDL_Scancode sdl;
  uint8_t make;
  bool extended;
};

// Letters, digits and the main block by position, the keypad, both Shifts,
// function keys, and the extended keys that travel behind E0h.
constexpr KeyCase kMapped[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false},      {SDL_SCANCODE_1, 0x02, false},
    {SDL_SCANCODE_0, 0x0B, false},           {SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {SDL_SCANCODE_Q, 0x10, false},           {SDL_SCANCODE_P, 0x19, false},
    {SDL_SCANCODE_O, 0x18, false},           {SDL_SCANCODE_R, 0x13, false},
    {SDL_SCANCODE_RETURN, 0x1C, false},      {SDL_SCANCODE_A, 0x1E, false},
    {SDL_SCANCODE_S, 0x1F, false},           {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_F, 0x21, false},           {SDL_SCANCODE_G, 0x22, false},
    {SDL_SCANCODE_H, 0x23, false},           {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, false},      {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_Z, 0x2C, false},           {SDL_SCANCODE_C, 0x2E, false},
    {SDL_SCANCODE_B, 0x30, false},           {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_M, 0x32, false},           {SDL_SCANCODE_SLASH, 0x35, false},
    {SDL_SCANCODE_SPACE, 0x39, false},       {SDL_SCANCODE_F2, 0x3C, false},
    {SDL_SCANCODE_F10, 0x44, false},         {SDL_SCANCODE_F12, 0x58, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false}, {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},     {SDL_SCANCODE_KP_8, 0x48, false},
    {SDL_SCANCODE_KP_4, 0x4B, false},        {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_2, 0x50, false},        {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false},   {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true},    {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_RALT, 0x38, true},         {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_LEFT, 0x4B, true},         {SDL_SCANCODE_DOWN, 0x50, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},        {SDL_SCANCODE_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, 0x53, true},       {SDL_SCANCODE_HOME, 0x47, true},
    {SDL_SCANCODE_END, 0x4F, true},          {SDL_SCANCODE_PAGEUP, 0x49, true},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true},
};

TEST(ScancodeTable, MapsKeysByPositionToSetOneCodes) {
  for (const KeyCase& c : kMapped) {
    SCOPED_TRACE(testing::Message() << "SDL scancode " << int{c.sdl});
    const auto key = PcKeyFor(c.sdl);
    // An unmapped key ends the test here, since reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->make, c.make);
    EXPECT_EQ(key->extended, c.extended);
  }
}

// Without a keypad the particle count still changes: the main row's - and =
// (which the system ignores) send keypad - and +, not extended.
TEST(ScancodeTable, MainRowMinusAndEqualsActAsKeypadMinusAndPlus) {
  EXPECT_EQ(PcKeyFor(SDL_SCANCODE_MINUS), (PcKey{kScanKeypadMinus, false}));
  EXPECT_EQ(PcKeyFor(SDL_SCANCODE_EQUALS), (PcKey{kScanKeypadPlus, false}));
  // Comparing with the keypad keys themselves ties the two mappings together, so a change to one
  // alone fails even if the constants move with it.
  EXPECT_EQ(PcKeyFor(SDL_SCANCODE_MINUS), PcKeyFor(SDL_SCANCODE_KP_MINUS));
  EXPECT_EQ(PcKeyFor(SDL_SCANCODE_EQUALS), PcKeyFor(SDL_SCANCODE_KP_PLUS));
}

TEST(ScancodeTable, EveryLetterAndDigitHasItsOwnMakeCode) {
  // One place for each make code from 0 to 7Fh. In set one the high bit marks a key's release, so
  // a make code has to stay below 80h.
  std::array<bool, 128> seen{};
  // SDL numbers these keys without a gap, A to Z, then 1 to 9, then 0, so the loop covers 36 keys
  // and 0 is the last.
  for (int sdl = SDL_SCANCODE_A; sdl <= SDL_SCANCODE_0; ++sdl) {
    const auto key = PcKeyFor(static_cast<SDL_Scancode>(sdl));
    ASSERT_TRUE(key.has_value()) << sdl;
    EXPECT_FALSE(key->extended);
    // These two are asserted, not just expected, because the code is used as an index into seen
    // right after.
    ASSERT_GE(key->make, 0x01);
    ASSERT_LE(key->make, 0x7F);
    // A code already marked belongs to an earlier key of the loop, and two keys would then look
    // the same to the system.
    EXPECT_FALSE(seen[key->make]) << "make code shared: " << int{key->make};
    seen[key->make] = true;
  }
}

// An empty answer is how the table says that a key has no PC code. F2, F10 and F12 are mapped
// above, so the function keys cannot be ruled out as a group.
TEST(ScancodeTable, KeysTheSystemNeverSeesAreNotMapped) {
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_F1).has_value());   // the window's help key
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_F11).has_value());  // the window's fullscreen key
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_UNKNOWN).has_value());
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_VOLUMEUP).has_value());
}

}  // namespace
}  // namespace tw::hosts
