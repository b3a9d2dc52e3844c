// SPDX-License-Identifier: MIT
#include "shell/mode_flag_values.h"

#include <gtest/gtest.h>

#include <iterator>

#include "gfx/palette.h"
#include "runtime/run_settings.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

using ModeFlagValuesTest = testing::FreshProgramTest;

// Each flag reads its own variable of the system, and no other flag does.
TEST_F(ModeFlagValuesTest, EachFlagReadsItsOwnSetting) {
  struct Case {
    ModeFlag flag;
    // Lambdas without captures convert to this plain pointer; they can set the variables because
    // settings and palette_state are reachable without a capture.
    void (*set)();
    // What the flag must read after set(): 1 for a bool, and 17 for the drift period, which shows
    // that a number comes through whole and not as 0 or 1.
    int32_t value;
  } cases[] = {
      {ModeFlag::kRunning, [] { settings.running = true; }, 1},
      {ModeFlag::kGravity, [] { settings.gravity = true; }, 1},
      {ModeFlag::kBoil, [] { settings.boil_mode = true; }, 1},
      {ModeFlag::kFire, [] { settings.fire_mode = true; }, 1},
      {ModeFlag::kDrift, [] { settings.drift_mode = true; }, 1},
      {ModeFlag::kDriftPeriod, [] { settings.drift_period = 17; }, 17},
      {ModeFlag::kSmoothed, [] { settings.smooth_view = true; }, 1},
      {ModeFlag::kBlockedColours, [] { settings.color_on_hit = true; }, 1},
      {ModeFlag::kMarking, [] { settings.mark_first_hundred = true; }, 1},
      {ModeFlag::kSpeaker, [] { settings.sound_on = true; }, 1},
      {ModeFlag::kGlow, [] { palette_state.glow_enabled = true; }, 1},
  };
  // A change in the number of flags stops the build until the table has as many cases; a flag
  // listed twice would still pass.
  static_assert(std::size(cases) == kModeFlagCount);
  for (const Case& c : cases) {
    // Takes back the previous case's setting; otherwise kRunning would still read 1 in the
    // kGravity case, where 0 is expected.
    ResetProgramState();
    c.set();
    const auto values = ModeFlagValues();
    for (const ModeFlagRow& row : kModeFlags) {
      EXPECT_EQ(values[IndexOf(row.flag)], row.flag == c.flag ? c.value : 0)
          << row.name << " after setting " << kModeFlags[IndexOf(c.flag)].name;
      // The single lookup has to agree with the array, for the flags left at 0 too.
      EXPECT_EQ(ModeFlagValue(row.flag), values[IndexOf(row.flag)]) << row.name;
    }
  }
}

}  // namespace
}  // namespace tw
