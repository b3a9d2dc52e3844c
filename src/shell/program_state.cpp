#include "shell/program_state.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "shell/run_settings.h"
#include "shell/startup_names.h"
#include "sim/fire_motion.h"
#include "sim/motion.h"
#include "sim/particle_store.h"
#include "sim/simulation_loop.h"

namespace tw {

void ResetProgramState() {
  particles = {};
  motion = {};
  fire_sensing = {};
  pass = {};
  settings = {};
  palette_state = {};
  keyboard = {};
  mouse = {};
  cursor = {};
  screens = {};
  startup_names = {};
  platform::SetVector(platform::Irq::kKeyboard, nullptr);
  platform::SetVector(platform::Irq::kMouse, nullptr);
}

}  // namespace tw
