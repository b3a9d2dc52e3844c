// SPDX-License-Identifier: MIT
#include "shell/mode_flag_values.h"

#include "gfx/palette.h"
#include "runtime/run_settings.h"

namespace tw {

int32_t ModeFlagValue(ModeFlag flag) {
  // Without a default, a flag added to the list and not here fails to build.
  switch (flag) {
    case ModeFlag::kRunning:
      return settings.running ? 1 : 0;
    case ModeFlag::kGravity:
      return settings.gravity ? 1 : 0;
    case ModeFlag::kBoil:
      return settings.boil_mode ? 1 : 0;
    case ModeFlag::kFire:
      return settings.fire_mode ? 1 : 0;
    case ModeFlag::kDrift:
      return settings.drift_mode ? 1 : 0;
    case ModeFlag::kDriftPeriod:
      // The one value here that is a number and not a switch: 1 to 20 once the run is set up.
      return settings.drift_period;
    case ModeFlag::kSmoothed:
      return settings.smooth_view ? 1 : 0;
    case ModeFlag::kBlockedColours:
      return settings.color_on_hit ? 1 : 0;
    case ModeFlag::kMarking:
      return settings.mark_first_hundred ? 1 : 0;
    case ModeFlag::kSpeaker:
      return settings.sound_on ? 1 : 0;
    // Glow is kept with the palette, not in the run settings like the other flags.
    case ModeFlag::kGlow:
      return palette_state.glow_enabled ? 1 : 0;
  }
  // Reached only if flag holds a number that is none of the listed flags, for example through a
  // cast.
  return 0;
}

std::array<int32_t, kModeFlagCount> ModeFlagValues() {
  std::array<int32_t, kModeFlagCount> values{};
  // Stored by the flag's index, not by the row's place, so the order of the table's rows does not
  // matter.
  for (const ModeFlagRow& row : kModeFlags) values[IndexOf(row.flag)] = ModeFlagValue(row.flag);
  return values;
}

}  // namespace tw
