// SPDX-License-Identifier: MIT
#include "hosts/web/key_codes.h"

#include <array>

#include "platform/scan_codes.h"

namespace tw::hosts {
namespace {

// Turns the browser's names for key positions into PC keys and into the page's own commands.
// PcKeyForCode searches a constant table with one row per name, while the speed and travel lookups
// compare with a few fixed names and never consult the table. F5 to F9 have table rows as well, so
// the three lookups answer independently: PcKeyForCode does not hold the page's own keys back, and
// a caller that wants them kept from the system has to ask the other two lookups first. Nothing
// here keeps state, so the order of calls does not change an answer.
struct Row {
  // Views a string literal, which lives as long as the program, so a row owns no memory.
  std::string_view code;
  // The set-1 code for the key going down; in that set the code for its release is the same with
  // the top bit set.
  uint8_t make;
  // Whether the key's code is preceded by an E0 byte in set 1. Enter and NumpadEnter share one
  // make code, as do Slash and NumpadDivide and the left and right Ctrl and Alt, so dropping this
  // flag would make each pair one key.
  bool extended;
};

// One row per key position, named as KeyboardEvent.code names it.
constexpr auto kTable = std::to_array<Row>({
    // Main block, row by row.
    {"Escape", kScanEsc, false},
    {"Digit1", kScan1, false},
    {"Digit2", kScan2, false},
    {"Digit3", kScan3, false},
    {"Digit4", kScan4, false},
    {"Digit5", kScan5, false},
    {"Digit6", kScan6, false},
    {"Digit7", kScan7, false},
    {"Digit8", kScan8, false},
    {"Digit9", kScan9, false},
    {"Digit0", kScan0, false},
    // The system gives the main row's - and = no meaning: they stand in for
    // keypad - and +, for keyboards without a keypad.
    {"Minus", kScanKeypadMinus, false},
    {"Equal", kScanKeypadPlus, false},
    {"Backspace", kScanBackspace, false},
    {"Tab", kScanTab, false},
    {"KeyQ", kScanQ, false},
    {"KeyW", kScanW, false},
    {"KeyE", kScanE, false},
    {"KeyR", kScanR, false},
    {"KeyT", kScanT, false},
    {"KeyY", kScanY, false},
    {"KeyU", kScanU, false},
    {"KeyI", kScanI, false},
    {"KeyO", kScanO, false},
    {"KeyP", kScanP, false},
    {"BracketLeft", kScanLeftBracket, false},
    {"BracketRight", kScanRightBracket, false},
    {"Enter", kScanEnter, false},
    {"ControlLeft", kScanCtrl, false},
    {"KeyA", kScanA, false},
    {"KeyS", kScanS, false},
    {"KeyD", kScanD, false},
    {"KeyF", kScanF, false},
    {"KeyG", kScanG, false},
    {"KeyH", kScanH, false},
    {"KeyJ", kScanJ, false},
    {"KeyK", kScanK, false},
    {"KeyL", kScanL, false},
    {"Semicolon", kScanSemicolon, false},
    {"Quote", kScanApostrophe, false},
    {"Backquote", kScanGrave, false},
    {"ShiftLeft", kScanLeftShift, false},
    {"Backslash", kScanBackslash, false},  // also the ISO board's key beside Enter
    {"KeyZ", kScanZ, false},
    {"KeyX", kScanX, false},
    {"KeyC", kScanC, false},
    {"KeyV", kScanV, false},
    {"KeyB", kScanB, false},
    {"KeyN", kScanN, false},
    {"KeyM", kScanM, false},
    {"Comma", kScanComma, false},
    {"Period", kScanPeriod, false},
    {"Slash", kScanSlash, false},
    {"ShiftRight", kScanRightShift, false},
    {"AltLeft", kScanAlt, false},
    {"Space", kScanSpace, false},
    {"CapsLock", kScanCapsLock, false},
    {"IntlBackslash", kScanIsoBackslash, false},
    // Function keys. The page keeps none; the browser may keep some itself.
    {"F1", kScanF1, false},
    {"F2", kScanF2, false},
    {"F3", kScanF3, false},
    {"F4", kScanF4, false},
    {"F5", kScanF5, false},
    {"F6", kScanF6, false},
    {"F7", kScanF7, false},
    {"F8", kScanF8, false},
    {"F9", kScanF9, false},
    {"F10", kScanF10, false},
    {"F11", kScanF11, false},
    {"F12", kScanF12, false},
    // Keypad.
    {"NumLock", kScanNumLock, false},
    {"ScrollLock", kScanScrollLock, false},
    {"NumpadMultiply", kScanKeypadStar, false},
    {"Numpad7", kScanKeypad7, false},
    {"Numpad8", kScanKeypad8, false},
    {"Numpad9", kScanKeypad9, false},
    {"NumpadSubtract", kScanKeypadMinus, false},
    {"Numpad4", kScanKeypad4, false},
    {"Numpad5", kScanKeypad5, false},
    {"Numpad6", kScanKeypad6, false},
    {"NumpadAdd", kScanKeypadPlus, false},
    {"Numpad1", kScanKeypad1, false},
    {"Numpad2", kScanKeypad2, false},
    {"Numpad3", kScanKeypad3, false},
    {"Numpad0", kScanKeypad0, false},
    {"NumpadDecimal", kScanKeypadPeriod, false},
    {"NumpadEnter", kScanEnter, true},
    {"NumpadDivide", kScanSlash, true},
    // The extended keys: right-hand modifiers, the six-key block, the arrows.
    {"ControlRight", kScanCtrl, true},
    {"AltRight", kScanAlt, true},
    {"Insert", kScanInsert, true},
    {"Delete", kScanDelete, true},
    {"Home", kScanHome, true},
    {"End", kScanEnd, true},
    {"PageUp", kScanPageUp, true},
    {"PageDown", kScanPageDown, true},
    {"ArrowUp", kScanUp, true},
    {"ArrowLeft", kScanLeft, true},
    {"ArrowDown", kScanDown, true},
    {"ArrowRight", kScanRight, true},
    {"MetaLeft", kScanLeftGui, true},
    {"MetaRight", kScanRightGui, true},
    {"OSLeft", kScanLeftGui, true},  // older browsers' names for the Meta keys
    {"OSRight", kScanRightGui, true},
    {"ContextMenu", kScanMenu, true},
});

}  // namespace

// A linear search for an exact, case-sensitive match: "KeyA" is found, "keya" is not. The first
// match wins, so a second row with the same name would never be reached. Two names may give the
// same key, though: "Minus" and "NumpadSubtract" return equal results, and the system cannot tell
// them apart.
std::optional<PcKey> PcKeyForCode(std::string_view code) {
  for (const Row& row : kTable) {
    if (row.code == code) return PcKey{row.make, row.extended};
  }
  // Reached for keys without a row too, such as "PrintScreen" and "Pause", so the caller must
  // check the result before using it.
  return std::nullopt;
}

// Knows only the position, not whether the key went down or up: for F7, whose effect lasts while
// it is held, the caller has to pass on both the press and the release.
SpeedChoice::HostKey SpeedKeyForCode(std::string_view code) {
  if (code == "F5") return SpeedChoice::HostKey::kSlower;
  if (code == "F6") return SpeedChoice::HostKey::kFaster;
  if (code == "F7") return SpeedChoice::HostKey::kUnpacedWhileHeld;
  return SpeedChoice::HostKey::kNone;
}

// Shares no name with SpeedKeyForCode, so at most one of the two gives something other than kNone
// for a code.
TravelKey TravelKeyForCode(std::string_view code) {
  if (code == "F8") return TravelKey::kBack;
  if (code == "F9") return TravelKey::kForward;
  return TravelKey::kNone;
}

}  // namespace tw::hosts
