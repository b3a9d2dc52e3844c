// SPDX-License-Identifier: MIT
// PC keyboard scan codes, set 1: the make code of each key position. The
// system knows keys only by these; the hosts translate their own key events
// into them. A break code is the make code with the top bit set; the keys of
// the extended block send the same codes behind the E0h prefix.
#pragma once

#include <cstdint>

namespace tw {

inline constexpr uint8_t kScanEsc = 0x01;
// The digits 1 to 9 have the code digit + 1, so 5 is 06h.
inline constexpr uint8_t kScan1 = 0x02;
inline constexpr uint8_t kScan2 = 0x03;
inline constexpr uint8_t kScan3 = 0x04;
inline constexpr uint8_t kScan4 = 0x05;
inline constexpr uint8_t kScan5 = 0x06;
inline constexpr uint8_t kScan6 = 0x07;
inline constexpr uint8_t kScan7 = 0x08;
inline constexpr uint8_t kScan8 = 0x09;
inline constexpr uint8_t kScan9 = 0x0A;
// 0 follows 9 on the keyboard, so it breaks the digit + 1 rule: its code is 0Bh, not 01h.
inline constexpr uint8_t kScan0 = 0x0B;
inline constexpr uint8_t kScanMinus = 0x0C;
inline constexpr uint8_t kScanEquals = 0x0D;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanTab = 0x0F;
// Letters are numbered along the keyboard rows, not by alphabet: Q is 10h but A is 1Eh. A code
// cannot be computed from a character.
inline constexpr uint8_t kScanQ = 0x10;
inline constexpr uint8_t kScanW = 0x11;
inline constexpr uint8_t kScanE = 0x12;
inline constexpr uint8_t kScanR = 0x13;
inline constexpr uint8_t kScanT = 0x14;
inline constexpr uint8_t kScanY = 0x15;
inline constexpr uint8_t kScanU = 0x16;
inline constexpr uint8_t kScanI = 0x17;
inline constexpr uint8_t kScanO = 0x18;
inline constexpr uint8_t kScanP = 0x19;
inline constexpr uint8_t kScanLeftBracket = 0x1A;
inline constexpr uint8_t kScanRightBracket = 0x1B;
// The keypad's Enter sends this code too, behind the E0h prefix.
inline constexpr uint8_t kScanEnter = 0x1C;
// Left Ctrl as it stands; right Ctrl is the same code behind E0h. Alt at 38h works the same way.
inline constexpr uint8_t kScanCtrl = 0x1D;
inline constexpr uint8_t kScanA = 0x1E;
inline constexpr uint8_t kScanS = 0x1F;
inline constexpr uint8_t kScanD = 0x20;
inline constexpr uint8_t kScanF = 0x21;
inline constexpr uint8_t kScanG = 0x22;
inline constexpr uint8_t kScanH = 0x23;
inline constexpr uint8_t kScanJ = 0x24;
inline constexpr uint8_t kScanK = 0x25;
inline constexpr uint8_t kScanL = 0x26;
inline constexpr uint8_t kScanSemicolon = 0x27;
inline constexpr uint8_t kScanApostrophe = 0x28;
inline constexpr uint8_t kScanGrave = 0x29;
// Unlike Ctrl and Alt, the two Shift keys have codes of their own, 2Ah and 36h, so both must be
// checked to know whether Shift is down.
inline constexpr uint8_t kScanLeftShift = 0x2A;
inline constexpr uint8_t kScanBackslash = 0x2B;
inline constexpr uint8_t kScanZ = 0x2C;
inline constexpr uint8_t kScanX = 0x2D;
inline constexpr uint8_t kScanC = 0x2E;
inline constexpr uint8_t kScanV = 0x2F;
inline constexpr uint8_t kScanB = 0x30;
inline constexpr uint8_t kScanN = 0x31;
inline constexpr uint8_t kScanM = 0x32;
inline constexpr uint8_t kScanComma = 0x33;
inline constexpr uint8_t kScanPeriod = 0x34;
inline constexpr uint8_t kScanSlash = 0x35;
inline constexpr uint8_t kScanRightShift = 0x36;
inline constexpr uint8_t kScanKeypadStar = 0x37;
inline constexpr uint8_t kScanAlt = 0x38;
inline constexpr uint8_t kScanSpace = 0x39;
inline constexpr uint8_t kScanCapsLock = 0x3A;
// F1 to F10 run without a gap from 3Bh to 44h; F11 and F12 lie apart at 57h and 58h, so a range
// test must treat them separately.
inline constexpr uint8_t kScanF1 = 0x3B;
inline constexpr uint8_t kScanF2 = 0x3C;
inline constexpr uint8_t kScanF3 = 0x3D;
inline constexpr uint8_t kScanF4 = 0x3E;
inline constexpr uint8_t kScanF5 = 0x3F;
inline constexpr uint8_t kScanF6 = 0x40;
inline constexpr uint8_t kScanF7 = 0x41;
inline constexpr uint8_t kScanF8 = 0x42;
inline constexpr uint8_t kScanF9 = 0x43;
inline constexpr uint8_t kScanF10 = 0x44;
inline constexpr uint8_t kScanNumLock = 0x45;
inline constexpr uint8_t kScanScrollLock = 0x46;
// The keypad is numbered row by row from the top, with minus and plus in between, so its digits do
// not follow their values: 7 is 47h, 1 is 4Fh and 0 is 52h.
inline constexpr uint8_t kScanKeypad7 = 0x47;
inline constexpr uint8_t kScanKeypad8 = 0x48;
inline constexpr uint8_t kScanKeypad9 = 0x49;
inline constexpr uint8_t kScanKeypadMinus = 0x4A;
inline constexpr uint8_t kScanKeypad4 = 0x4B;
inline constexpr uint8_t kScanKeypad5 = 0x4C;
inline constexpr uint8_t kScanKeypad6 = 0x4D;
inline constexpr uint8_t kScanKeypadPlus = 0x4E;
inline constexpr uint8_t kScanKeypad1 = 0x4F;
inline constexpr uint8_t kScanKeypad2 = 0x50;
inline constexpr uint8_t kScanKeypad3 = 0x51;
inline constexpr uint8_t kScanKeypad0 = 0x52;
inline constexpr uint8_t kScanKeypadPeriod = 0x53;
inline constexpr uint8_t kScanIsoBackslash = 0x56;
inline constexpr uint8_t kScanF11 = 0x57;
inline constexpr uint8_t kScanF12 = 0x58;
// This key and the next two belong to the extended block and arrive behind E0h.
inline constexpr uint8_t kScanLeftGui = 0x5B;
inline constexpr uint8_t kScanRightGui = 0x5C;
inline constexpr uint8_t kScanMenu = 0x5D;

// The extended keys the system uses, by the position they share.
inline constexpr uint8_t kScanUp = kScanKeypad8;
// Equal to kScanKeypad4, 4Bh, so only the prefix tells the two keys apart, and a switch cannot
// have a case for both names.
inline constexpr uint8_t kScanLeft = kScanKeypad4;
inline constexpr uint8_t kScanRight = kScanKeypad6;
inline constexpr uint8_t kScanDown = kScanKeypad2;
inline constexpr uint8_t kScanInsert = kScanKeypad0;
inline constexpr uint8_t kScanDelete = kScanKeypadPeriod;
inline constexpr uint8_t kScanHome = kScanKeypad7;
inline constexpr uint8_t kScanEnd = kScanKeypad1;
inline constexpr uint8_t kScanPageUp = kScanKeypad9;
inline constexpr uint8_t kScanPageDown = kScanKeypad3;

// The make codes here end at 5Dh, which leaves this bit free to mark a release.
inline constexpr uint8_t kScanBreakBit = 0x80;
// Has the break bit set itself, so a decoder must test for the prefix first or it would take E0h
// for the release of key 60h.
inline constexpr uint8_t kScanExtendedPrefix = 0xE0;

// Esc, 01h, gives 81h. The prefix is not included: releasing the extended Up key sends E0h, then
// C8h.
constexpr uint8_t BreakCode(uint8_t make) {
  return static_cast<uint8_t>(make | kScanBreakBit);
}

}  // namespace tw
