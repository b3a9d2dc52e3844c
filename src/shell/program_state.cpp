// SPDX-License-Identifier: MIT
#include "shell/program_state.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/host.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "runtime/runtime_error.h"
#include "shell/startup_names.h"
#include "sim/change_marks.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/smooth_view.h"
#include "sim/step_state.h"

namespace tw {

void ResetProgramState() {
  particles = {};
  motion = {};
  settings = {};
  palette_state = {};
  keyboard = {};
  mouse = {};
  cursor = {};
  screens = {};
  startup_names = {};
  ForgetEarlierPasses();
  ForgetEarlierRenders();
  ResetWriterMarks();
  ClearStopHooks();
  platform::ResetVideoMemory();
  platform::ResetInterrupts();
  platform::SetActiveHost(nullptr);
}

}  // namespace tw
