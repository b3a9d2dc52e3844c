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

LoopState loop_state;

namespace {

// Runs at the start of the frame after the step, so running stays true through the whole stepped
// frame, smoothed render included. It must come before StartSingleStep, which does nothing while
// running is set.
void EndSingleStep() {
  if (!loop_state.step_pending) return;
  settings.running = false;
  loop_state.step_pending = false;
}

void StartSingleStep() {
  if (settings.running || keyboard.last_scan != kScanN) return;
  settings.running = true;
  // Uses up the key byte. If it stayed, the next frame would pause and at once start another step
  // from the same press.
  keyboard.last_scan = 0;
  loop_state.step_pending = true;
}

}  // namespace

void RunSimulation() {
  loop_state = {};
  do {
    platform::FrameBoundary();
  } while (RunFrame());
}

bool RunFrame() {
  CheckWriterMarks("the host at the frame boundary");
  UpdateCursor();
  CheckWriterMarks("the cursor");
  EndSingleStep();
  StartSingleStep();
  if (settings.running) RunParticlePass();
  HandleCommandKeys();
  CheckWriterMarks("the command keys");
  if (settings.smooth_view && settings.running) RenderSmooth();
  AdvanceGlow();
  DrawPaletteStrips();
  CheckWriterMarks("the glow and the palette strips");
  return keyboard.last_scan != kScanEsc;
}

}  // namespace tw
