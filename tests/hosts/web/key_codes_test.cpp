// SPDX-License-Identifier: MIT
#include "hosts/web/key_codes.h"

#include <gtest/gtest.h>

#include "hosts/window/scancode_table.h"

namespace tw::hosts {
namespace {

// Checks how browser key names become the keys the system gets, and the page's own speed and
// travel keys. A table row pairs a browser name with the SDL scancode of the same physical
// position; the first test gives one half to the page's lookup and the other to the window's, and
// compares the answers. The later tests write out what they expect: positions the window keeps
// back, names that send nothing, and the two small sets of page keys.
struct SamePosition {
  // The browser's name for a physical position, not for the character typed: KeyQ stays KeyQ
  // whatever the layout prints on that key.
  const char* code;
  // The two naming schemes differ in places, such as Quote and APOSTROPHE, so the pairing can't be
  // derived from the spelling.
  SDL_Scancode sdl;
};

// Every position the window knows, by the names the browser gives it: the
// page must send what the window sends.
constexpr SamePosition kPositions[] = {
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Digit1", SDL_SCANCODE_1},
    {"Digit2", SDL_SCANCODE_2},
    {"Digit3", SDL_SCANCODE_3},
    {"Digit4", SDL_SCANCODE_4},
    {"Digit5", SDL_SCANCODE_5},
    {"Digit6", SDL_SCANCODE_6},
    {"Digit7", SDL_SCANCODE_7},
    {"Digit8", SDL_SCANCODE_8},
    {"Digit9", SDL_SCANCODE_9},
    {"Digit0", SDL_SCANCODE_0},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},
    {"KeyQ", SDL_SCANCODE_Q},
    {"KeyW", SDL_SCANCODE_W},
    {"KeyE", SDL_SCANCODE_E},
    {"KeyR", SDL_SCANCODE_R},
    {"KeyT", SDL_SCANCODE_T},
    {"KeyY", SDL_SCANCODE_Y},
    {"KeyU", SDL_SCANCODE_U},
    {"KeyI", SDL_SCANCODE_I},
    {"KeyO", SDL_SCANCODE_O},
    {"KeyP", SDL_SCANCODE_P},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Enter", SDL_SCANCODE_RETURN},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"KeyA", SDL_SCANCODE_A},
    {"KeyS", SDL_SCANCODE_S},
    {"KeyD", SDL_SCANCODE_D},
    {"KeyF", SDL_SCANCODE_F},
    {"KeyG", SDL_SCANCODE_G},
    {"KeyH", SDL_SCANCODE_H},
    {"KeyJ", SDL_SCANCODE_J},
    {"KeyK", SDL_SCANCODE_K},
    {"KeyL", SDL_SCANCODE_L},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"KeyZ", SDL_SCANCODE_Z},
    {"KeyX", SDL_SCANCODE_X},
    {"KeyC", SDL_SCANCODE_C},
    {"KeyV", SDL_SCANCODE_V},
    {"KeyB", SDL_SCANCODE_B},
    {"KeyN", SDL_SCANCODE_N},
    {"KeyM", SDL_SCANCODE_M},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"Space", SDL_SCANCODE_SPACE},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"F2", SDL_SCANCODE_F2},
    {"F3", SDL_SCANCODE_F3},
    {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6},
    {"F7", SDL_SCANCODE_F7},
    {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10},
    {"F12", SDL_SCANCODE_F12},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"Numpad4", SDL_SCANCODE_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"AltRight", SDL_SCANCODE_RALT},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE},
    {"Home", SDL_SCANCODE_HOME},
    {"End", SDL_SCANCODE_END},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"MetaLeft", SDL_SCANCODE_LGUI},
    {"MetaRight", SDL_SCANCODE_RGUI},
    {"ContextMenu", SDL_SCANCODE_APPLICATION},
};

TEST(KeyCodes, EachPositionSendsWhatTheWindowSendsForIt) {
  for (const SamePosition& position : kPositions) {
    SCOPED_TRACE(position.code);
    const auto from_page = PcKeyForCode(position.code);
    const auto from_window = PcKeyFor(position.sdl);
    // Both must hold a value before they are dereferenced below. ASSERT leaves the whole test, so
    // rows after a failing one are not tried.
    ASSERT_TRUE(from_page.has_value());
    ASSERT_TRUE(from_window.has_value());
    EXPECT_EQ(*from_page, *from_window);
  }
}

// OSLeft and OSRight are other browser names for the positions the table lists as MetaLeft and
// MetaRight.
TEST(KeyCodes, PositionsOnlyThePageSends) {
  struct Case {
    const char* code;
    PcKey key;
  };
  // The window keeps F1 and F11 for itself; the page keeps no key.
  const Case cases[] = {
      {"F1", {0x3B, false}},
      {"F11", {0x57, false}},
      {"OSLeft", {0x5B, true}},
      {"OSRight", {0x5C, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // An empty optional never equals a plain PcKey, so a name without a key fails here and the
    // loop still goes on.
    EXPECT_EQ(PcKeyForCode(c.code), c.key);
  }
}

TEST(KeyCodes, NamesWithoutASetOneCodeSendNothing) {
  // Names are exact: a character ("g") or another case is no position.
  for (const char* code : {"", "Unidentified", "AudioVolumeUp", "Fn", "g", "keyg", "KEYG"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(PcKeyForCode(code).has_value());
  }
}

// These names have rows in the table too, so PcKeyForCode also gives a key for them; this lookup
// tells only whether a name is a speed key.
TEST(KeyCodes, OnlyF5F6AndF7AreThePagesSpeedKeys) {
  using Key = SpeedChoice::HostKey;
  EXPECT_EQ(SpeedKeyForCode("F5"), Key::kSlower);
  EXPECT_EQ(SpeedKeyForCode("F6"), Key::kFaster);
  EXPECT_EQ(SpeedKeyForCode("F7"), Key::kUnpacedWhileHeld);
  // F4 and F8 lie on either side of the range, and F50 starts with F5, so matching by prefix would
  // fail here.
  for (const char* code : {"F1", "F4", "F8", "F50", "KeyF", "f5", ""}) {
    EXPECT_EQ(SpeedKeyForCode(code), Key::kNone) << code;
  }
}

TEST(KeyCodes, OnlyF8AndF9AreThePagesTravelKeys) {
  EXPECT_EQ(TravelKeyForCode("F8"), TravelKey::kBack);
  EXPECT_EQ(TravelKeyForCode("F9"), TravelKey::kForward);
  // F7 is a speed key and must not be a travel key as well; F89 catches a match on the prefix F8.
  for (const char* code : {"F7", "F10", "F89", "f8", "KeyF", ""}) {
    EXPECT_EQ(TravelKeyForCode(code), TravelKey::kNone) << code;
  }
}

}  // namespace
}  // namespace tw::hosts
