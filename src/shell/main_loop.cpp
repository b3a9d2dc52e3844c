// SPDX-License-Identifier: MIT
#include "shell/main_loop.h"

#include "gfx/palette.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "shell/command_keys.h"
#include "sim/change_marks.h"
#include "sim/particle_pass.h"
#include "sim/smooth_view.h"

namespace tw {

namespace {

void EndSingleStep(bool& step_pending) {
  if (!step_pending) return;
  settings.running = false;
  step_pending = false;
}

void StartSingleStep(bool& step_pending) {
  if (settings.running || keyboard.last_scan != kScanN) return;
  settings.running = true;
  keyboard.last_scan = 0;
  step_pending = true;
}

}  // namespace

void RunSimulation() {
  bool step_pending = false;
  for (;;) {
    platform::FrameBoundary();
    CheckWriterMarks("the host at the frame boundary");
    UpdateCursor();
    CheckWriterMarks("the cursor");
    EndSingleStep(step_pending);
    StartSingleStep(step_pending);
    if (settings.running) RunParticlePass();
    HandleCommandKeys();
    CheckWriterMarks("the command keys");
    if (settings.smooth_view && settings.running) RenderSmooth();
    AdvanceGlow();
    DrawPaletteStrips();
    CheckWriterMarks("the glow and the palette strips");
    if (keyboard.last_scan == kScanEsc) return;
  }
}

}  // namespace tw
