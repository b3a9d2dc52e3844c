/*
 * Repeats frames in which input comes before the pass and drawing after it, with a local flag
 * letting a paused simulation run for one frame.
 */
#include "sim/simulation_loop.h"

#include "gfx/palette.h"
#include "input/command_keys.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "platform/services.h"
#include "shell/run_settings.h"
#include "sim/smooth_view.h"

namespace tw {

PassState pass;

namespace {

constexpr uint8_t kEscMake = 0x01;
constexpr uint8_t kStepMake = 0x31;  // n

void EndSingleStep(bool& step_pending) {
  if (!step_pending) return;
  settings.running = false;
  step_pending = false;
}

void StartSingleStep(bool& step_pending) {
  if (settings.running || keyboard.last_scan != kStepMake) return;
  settings.running = true;
  // Left in place, the same byte would start another step next frame.
  keyboard.last_scan = 0;
  step_pending = true;
}

}  // namespace

void RunSimulation() {
  bool step_pending = false;
  for (;;) {
    platform::FrameBoundary();
    UpdateCursor();
    // Ending the step here, not right after its pass, keeps running set for that frame's
    // RenderSmooth, and lets a new step start at once.
    EndSingleStep(step_pending);
    StartSingleStep(step_pending);
    if (settings.running) RunParticlePass();
    HandleCommandKeys();
    if (settings.smooth_view && settings.running) RenderSmooth();
    AdvanceGlow();
    DrawPaletteStrips();
    if (keyboard.last_scan == kEscMake) return;
  }
}

}  // namespace tw
