// SPDX-License-Identifier: MIT
// The run's mode flags as everything outside the system reads them, one row
// each: the hosts' status line and notices, the page's command bar and the
// view of the system the entry points give the hosts. The rows are in the
// order of the page's flag slots (web/wasm_contract.js names them in the same
// order), and each says how the hosts show its flag. A new mode is a new row
// here and a line in shell/mode_flag_values.cpp, which reads its value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

enum class ModeFlag : uint8_t {
  kRunning,
  kGravity,
  kBoil,
  kFire,
  kDrift,
  kDriftPeriod,
  kSmoothed,
  kBlockedColours,  // particles change colour when blocked
  kMarking,         // the first hundred particles marked
  kSpeaker,         // kept for the s key; the system makes no sound
  kGlow,            // the tracer's glow
};
inline constexpr std::size_t kModeFlagCount = 11;

// How the status line and the notice of a change show a flag.
enum class ModeFlagShown : uint8_t {
  kNot,             // neither
  kSwitch,          // the word on the line while set; "notice on" or "notice off"
  kSwitchNumbered,  // the same, the word followed by the number of `number`
  kNumber,          // on the line only through its switch; "notice N"
  kPaused,          // the word on the line while clear; notice: the word when it
                    // clears, `notice` when it is set again
  kMotion,          // with the fire row, the motion: liquid, gas or fire
  kMotionPart,      // shown through the motion row
};

struct ModeFlagRow {
  ModeFlag flag;
  const char* name;  // the page's name of its slot
  ModeFlagShown shown;
  const char* word;    // on the status line
  const char* notice;  // in the notice of a change
  // Where on the status line, after the count: rows go in this order, and 0
  // is never there by itself. The notice takes the rows' own order.
  uint8_t line_place;
  ModeFlag number = flag;  // kSwitchNumbered: the row whose number it shows
};

inline constexpr std::array<ModeFlagRow, kModeFlagCount> kModeFlags{{
    {ModeFlag::kRunning, "running", ModeFlagShown::kPaused, "paused", "running", 4},
    {ModeFlag::kGravity, "gravity", ModeFlagShown::kMotion, nullptr, nullptr, 1},
    {ModeFlag::kBoil, "boil", ModeFlagShown::kSwitch, "boil", "boil", 2},
    {ModeFlag::kFire, "fire", ModeFlagShown::kMotionPart, nullptr, nullptr, 0},
    {ModeFlag::kDrift, "drift", ModeFlagShown::kSwitchNumbered, "drift", "drift", 3,
     ModeFlag::kDriftPeriod},
    {ModeFlag::kDriftPeriod, "driftPeriod", ModeFlagShown::kNumber, nullptr, "drift period", 0},
    {ModeFlag::kSmoothed, "smooth", ModeFlagShown::kSwitch, "smoothed", "smoothed view", 5},
    {ModeFlag::kBlockedColours, "blockedColour", ModeFlagShown::kSwitch, "blocked colours",
     "blocked colours", 6},
    {ModeFlag::kMarking, "mark", ModeFlagShown::kSwitch, "marking", "marking", 7},
    {ModeFlag::kSpeaker, "speaker", ModeFlagShown::kNot, nullptr, nullptr, 0},
    {ModeFlag::kGlow, "glow", ModeFlagShown::kSwitch, "glow", "glow", 8},
}};

constexpr std::size_t IndexOf(ModeFlag flag) {
  return static_cast<std::size_t>(flag);
}

// The rows are where their flags index them, and the line's places are taken
// once each from 1 up.
static_assert([] {
  std::array<int, kModeFlagCount + 1> places{};
  for (std::size_t i = 0; i < kModeFlags.size(); ++i) {
    if (IndexOf(kModeFlags[i].flag) != i) return false;
    ++places[kModeFlags[i].line_place];
  }
  bool ended = false;
  for (std::size_t place = 1; place < places.size(); ++place) {
    if (places[place] > 1 || (ended && places[place] != 0)) return false;
    ended = ended || places[place] == 0;
  }
  return true;
}());

// The rows in the status line's order, those not on it by themselves left out.
struct ModeFlagLine {
  std::array<ModeFlag, kModeFlagCount> flags{};
  std::size_t count = 0;
};
inline constexpr ModeFlagLine kModeFlagLine = [] {
  ModeFlagLine line;
  for (uint8_t place = 1; place <= kModeFlagCount; ++place) {
    for (const ModeFlagRow& row : kModeFlags) {
      if (row.line_place == place) line.flags[line.count++] = row.flag;
    }
  }
  return line;
}();

}  // namespace tw
