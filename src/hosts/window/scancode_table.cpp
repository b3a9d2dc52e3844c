// SPDX-License-Identifier: MIT
#include "hosts/window/scancode_table.h"

#include <array>

#include "platform/scan_codes.h"

namespace tw::hosts {
namespace {

// Pairs an SDL key position with a PC key. The lookup runs from SDL to PC only, so several SDL
// keys may share one PC key: the main row's minus and the keypad's minus both give
// kScanKeypadMinus with extended false, and after PcKeyFor nothing tells them apart. The reverse
// does not work: an SDL key can have one PC key at most.
struct Row {
  SDL_Scancode sdl;
  // The code for the key going down, without a prefix. In scan code set 1 the release code is the
  // make code with the top bit set, as 01h and 81h for Esc, so the table needs no second column
  // for releases.
  uint8_t make;
  // Tells apart keys that share a make code: Return and keypad Enter are both kScanEnter, and only
  // keypad Enter sets this. The same holds for slash and keypad divide, and for the left and right
  // Ctrl and Alt. In set 1 such a key is sent with an E0h byte before its code, so a wrong value
  // here turns one key into its twin.
  bool extended;
};

// One row per key; the make code is the key's position on a PC keyboard.
constexpr auto kTable = std::to_array<Row>({
    // Main block, row by row.
    {SDL_SCANCODE_ESCAPE, kScanEsc, false},
    {SDL_SCANCODE_1, kScan1, false},
    {SDL_SCANCODE_2, kScan2, false},
    {SDL_SCANCODE_3, kScan3, false},
    {SDL_SCANCODE_4, kScan4, false},
    {SDL_SCANCODE_5, kScan5, false},
    {SDL_SCANCODE_6, kScan6, false},
    {SDL_SCANCODE_7, kScan7, false},
    {SDL_SCANCODE_8, kScan8, false},
    {SDL_SCANCODE_9, kScan9, false},
    {SDL_SCANCODE_0, kScan0, false},
    // The system gives the main row's - and = no meaning; they stand in for
    // keypad - and + on keyboards without a keypad.
    {SDL_SCANCODE_MINUS, kScanKeypadMinus, false},
    {SDL_SCANCODE_EQUALS, kScanKeypadPlus, false},
    {SDL_SCANCODE_BACKSPACE, kScanBackspace, false},
    {SDL_SCANCODE_TAB, kScanTab, false},
    {SDL_SCANCODE_Q, kScanQ, false},
    {SDL_SCANCODE_W, kScanW, false},
    {SDL_SCANCODE_E, kScanE, false},
    {SDL_SCANCODE_R, kScanR, false},
    {SDL_SCANCODE_T, kScanT, false},
    {SDL_SCANCODE_Y, kScanY, false},
    {SDL_SCANCODE_U, kScanU, false},
    {SDL_SCANCODE_I, kScanI, false},
    {SDL_SCANCODE_O, kScanO, false},
    {SDL_SCANCODE_P, kScanP, false},
    {SDL_SCANCODE_LEFTBRACKET, kScanLeftBracket, false},
    {SDL_SCANCODE_RIGHTBRACKET, kScanRightBracket, false},
    {SDL_SCANCODE_RETURN, kScanEnter, false},
    {SDL_SCANCODE_LCTRL, kScanCtrl, false},
    {SDL_SCANCODE_A, kScanA, false},
    {SDL_SCANCODE_S, kScanS, false},
    {SDL_SCANCODE_D, kScanD, false},
    {SDL_SCANCODE_F, kScanF, false},
    {SDL_SCANCODE_G, kScanG, false},
    {SDL_SCANCODE_H, kScanH, false},
    {SDL_SCANCODE_J, kScanJ, false},
    {SDL_SCANCODE_K, kScanK, false},
    {SDL_SCANCODE_L, kScanL, false},
    {SDL_SCANCODE_SEMICOLON, kScanSemicolon, false},
    {SDL_SCANCODE_APOSTROPHE, kScanApostrophe, false},
    {SDL_SCANCODE_GRAVE, kScanGrave, false},
    {SDL_SCANCODE_LSHIFT, kScanLeftShift, false},
    {SDL_SCANCODE_BACKSLASH, kScanBackslash, false},
    {SDL_SCANCODE_NONUSHASH, kScanBackslash, false},  // the same position on ISO boards
    {SDL_SCANCODE_Z, kScanZ, false},
    {SDL_SCANCODE_X, kScanX, false},
    {SDL_SCANCODE_C, kScanC, false},
    {SDL_SCANCODE_V, kScanV, false},
    {SDL_SCANCODE_B, kScanB, false},
    {SDL_SCANCODE_N, kScanN, false},
    {SDL_SCANCODE_M, kScanM, false},
    {SDL_SCANCODE_COMMA, kScanComma, false},
    {SDL_SCANCODE_PERIOD, kScanPeriod, false},
    {SDL_SCANCODE_SLASH, kScanSlash, false},
    {SDL_SCANCODE_RSHIFT, kScanRightShift, false},
    {SDL_SCANCODE_LALT, kScanAlt, false},
    {SDL_SCANCODE_SPACE, kScanSpace, false},
    {SDL_SCANCODE_CAPSLOCK, kScanCapsLock, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kScanIsoBackslash, false},
    // Function keys; F1 (3Bh) and F11 (57h) are the window's own.
    {SDL_SCANCODE_F2, kScanF2, false},
    {SDL_SCANCODE_F3, kScanF3, false},
    {SDL_SCANCODE_F4, kScanF4, false},
    {SDL_SCANCODE_F5, kScanF5, false},
    {SDL_SCANCODE_F6, kScanF6, false},
    {SDL_SCANCODE_F7, kScanF7, false},
    {SDL_SCANCODE_F8, kScanF8, false},
    {SDL_SCANCODE_F9, kScanF9, false},
    {SDL_SCANCODE_F10, kScanF10, false},
    {SDL_SCANCODE_F12, kScanF12, false},
    // Keypad.
    {SDL_SCANCODE_NUMLOCKCLEAR, kScanNumLock, false},
    {SDL_SCANCODE_SCROLLLOCK, kScanScrollLock, false},
    {SDL_SCANCODE_KP_MULTIPLY, kScanKeypadStar, false},
    {SDL_SCANCODE_KP_7, kScanKeypad7, false},
    {SDL_SCANCODE_KP_8, kScanKeypad8, false},
    {SDL_SCANCODE_KP_9, kScanKeypad9, false},
    {SDL_SCANCODE_KP_MINUS, kScanKeypadMinus, false},
    {SDL_SCANCODE_KP_4, kScanKeypad4, false},
    {SDL_SCANCODE_KP_5, kScanKeypad5, false},
    {SDL_SCANCODE_KP_6, kScanKeypad6, false},
    {SDL_SCANCODE_KP_PLUS, kScanKeypadPlus, false},
    {SDL_SCANCODE_KP_1, kScanKeypad1, false},
    {SDL_SCANCODE_KP_2, kScanKeypad2, false},
    {SDL_SCANCODE_KP_3, kScanKeypad3, false},
    {SDL_SCANCODE_KP_0, kScanKeypad0, false},
    {SDL_SCANCODE_KP_PERIOD, kScanKeypadPeriod, false},
    {SDL_SCANCODE_KP_ENTER, kScanEnter, true},
    {SDL_SCANCODE_KP_DIVIDE, kScanSlash, true},
    // The extended keys: right-hand modifiers, the six-key block, the arrows.
    {SDL_SCANCODE_RCTRL, kScanCtrl, true},
    {SDL_SCANCODE_RALT, kScanAlt, true},
    {SDL_SCANCODE_INSERT, kScanInsert, true},
    {SDL_SCANCODE_DELETE, kScanDelete, true},
    {SDL_SCANCODE_HOME, kScanHome, true},
    {SDL_SCANCODE_END, kScanEnd, true},
    {SDL_SCANCODE_PAGEUP, kScanPageUp, true},
    {SDL_SCANCODE_PAGEDOWN, kScanPageDown, true},
    {SDL_SCANCODE_UP, kScanUp, true},
    {SDL_SCANCODE_LEFT, kScanLeft, true},
    {SDL_SCANCODE_DOWN, kScanDown, true},
    {SDL_SCANCODE_RIGHT, kScanRight, true},
    {SDL_SCANCODE_LGUI, kScanLeftGui, true},
    {SDL_SCANCODE_RGUI, kScanRightGui, true},
    {SDL_SCANCODE_APPLICATION, kScanMenu, true},
});

}  // namespace

// Searches kTable from the top. SDL_SCANCODE_RCTRL gives {kScanCtrl, true}, SDL_SCANCODE_LCTRL
// gives {kScanCtrl, false}, and SDL_SCANCODE_F1 has no row and gives none.
std::optional<PcKey> PcKeyFor(SDL_Scancode scancode) {
  for (const Row& row : kTable) {
    // The first match wins, so a second row for the same SDL key would never be reached. Otherwise
    // the order of the rows does not matter.
    if (row.sdl == scancode) return PcKey{row.make, row.extended};
  }
  // SdlWindowHost::Key drops the event on this result, for the press and the release alike, so a
  // key without a row never enters the key queue.
  return std::nullopt;
}

}  // namespace tw::hosts
