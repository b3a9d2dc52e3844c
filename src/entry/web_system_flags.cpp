// SPDX-License-Identifier: MIT
// The system's own mode flags, read by the page after each frame so that its
// command bar shows what the system holds, not what the page thinks it pressed.
#include <emscripten.h>

#include <cstdint>

#include "gfx/palette.h"
#include "hosts/web/wasm_contract.h"
#include "runtime/run_settings.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_system_flags(int32_t* slots) {
  namespace contract = tw::hosts::contract;
  const tw::RunSettings& s = tw::settings;
  slots[contract::kRunning] = s.running ? 1 : 0;
  slots[contract::kGravity] = s.gravity ? 1 : 0;
  slots[contract::kBoil] = s.boil_mode ? 1 : 0;
  slots[contract::kFire] = s.fire_mode ? 1 : 0;
  slots[contract::kDrift] = s.drift_mode ? 1 : 0;
  slots[contract::kDriftPeriod] = s.drift_period;
  slots[contract::kSmooth] = s.smooth_view ? 1 : 0;
  slots[contract::kBlockedColour] = s.color_on_hit ? 1 : 0;
  slots[contract::kMark] = s.mark_first_hundred ? 1 : 0;
  slots[contract::kSpeaker] = s.sound_on ? 1 : 0;
  slots[contract::kGlow] = tw::palette_state.glow_enabled ? 1 : 0;
}
