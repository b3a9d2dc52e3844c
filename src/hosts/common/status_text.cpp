// SPDX-License-Identifier: MIT
#include "hosts/common/status_text.h"

#include <charconv>

#include "hosts/common/speed_ladder.h"

namespace tw::hosts {
namespace {

// Builds the status line by appending to the caller's string, which is never cleared here. The
// flags named by kModeFlagLine are taken in its order, and each row's shown kind decides whether a
// word, a word with a number or nothing is added. The gap goes before a word, so a mode that is
// off leaves no stray spaces.
constexpr const char* kGap = "  ";

void AppendNumber(std::string& text, int value) {
  char digits[12];
  // to_chars writes no terminating NUL, so the append stops at result.ptr; a 32-bit int needs at
  // most 11 characters, as in -2147483648.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

void AppendWord(std::string& text, bool on, const char* word) {
  if (!on) return;
  text += kGap;
  text += word;
}

}  // namespace

const char* MotionWord(Motion motion) {
  switch (motion) {
    case Motion::kGas:
      return "gas";
    case Motion::kFire:
      return "fire";
    case Motion::kLiquid:
      break;
  }
  return "liquid";
}

void AppendParticleCount(std::string& text, int32_t count) {
  AppendNumber(text, count);
  text += count == 1 ? " particle" : " particles";
}

void ComposeStatusLine(const RunFlags& flags, int frames_per_second, std::string& text,
                       const char* keys_hint) {
  AppendParticleCount(text, flags.particle_count);
  for (std::size_t i = 0; i < kModeFlagLine.count; ++i) {
    const ModeFlagRow& row = kModeFlags[IndexOf(kModeFlagLine.flags[i])];
    const int32_t value = flags[row.flag];
    switch (row.shown) {
      case ModeFlagShown::kMotion:
        AppendWord(text, true, MotionWord(MotionOf(flags)));
        break;
      case ModeFlagShown::kSwitch:
        AppendWord(text, value != 0, row.word);
        break;
      case ModeFlagShown::kSwitchNumbered:
        AppendWord(text, value != 0, row.word);
        // The number belongs to the word, so it is left out with it; a value of 0 adds nothing at
        // all.
        if (value == 0) break;
        text += ' ';
        AppendNumber(text, flags[row.number]);
        break;
      case ModeFlagShown::kPaused:
        // Reversed from the switches above: the word appears when the flag is 0.
        AppendWord(text, value == 0, row.word);
        break;
      case ModeFlagShown::kNot:
      case ModeFlagShown::kNumber:
      case ModeFlagShown::kMotionPart:
        break;
    }
  }
  text += kGap;
  AppendSpeed(text, frames_per_second);
  if (keys_hint == nullptr) return;
  text += kGap;
  text += keys_hint;
}

}  // namespace tw::hosts
