// SPDX-License-Identifier: MIT
#include "shell/run_setup.h"

#include "gfx/image_file.h"
#include "gfx/line_drawing.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/serial_mouse.h"
#include "platform/word16.h"
#include "runtime/console_io.h"
#include "runtime/run_settings.h"
#include "shell/startup_names.h"
#include "sim/particle_store.h"
#include "sim/step_state.h"

namespace tw {

namespace {

// Brings the shared state to the point where the first frame can run. SetUpRun asks for the
// particle count while the console is still in text mode, then starts graphics, allocates the
// screens, and makes the palette and the scene from the names in startup_names, which must be
// chosen before. Seeding comes last and takes the cursor's column as its argument.
constexpr uint8_t kFrameColour = 30;
constexpr uint16_t kStartDriftPeriod = 4;
constexpr int32_t kStartCursorX = 150;
constexpr int32_t kStartCursorY = 100;

void SetStartValues() {
  settings.running = true;
  settings.boil_mode = false;
  settings.gravity = true;
  settings.fire_mode = false;
  palette_state.glow_enabled = true;
  settings.color_on_hit = false;
  motion.sway_left = true;
  settings.drift_mode = false;
  settings.drift_period = kStartDriftPeriod;
}

// ReleaseScreens frees the scene buffer first, the reverse of this order, so the two have to
// change together.
void AllocateScreens() {
  screens.image_buffer = AllocScreen();
  screens.scene_buffer = AllocScreen();
}

void MakePalette() {
  // The background wins: its own palette is loaded even if palette_name is set. The default is
  // built only when both names are empty.
  if (!startup_names.background_name.empty()) {
    LoadPaletteFromImage(startup_names.background_name);
  } else if (startup_names.palette_name.empty()) {
    BuildDefaultPalette();
  } else {
    LoadPaletteFile(startup_names.palette_name, palette_state.palette);
  }
  SetPalette(palette_state.palette);
}

void BuildScene() {
  FillScreen(*screens.scene_buffer, 0);
  FillScreen(*screens.display, 0);
  if (startup_names.background_name.empty()) {
    DrawFrame();
  } else {
    LoadImageFile(startup_names.background_name, kScreenWidth, kScreenHeight,
                  *screens.scene_buffer);
  }
}

}  // namespace

void AskParticleCount() {
  ConsoleWrite("Amount of moleculae (max 10000, ENTER=1000) ?");
  particles.particle_count = ParticleCountFromLine(ConsoleReadLine());
}

void SetUpRun() {
  AskParticleCount();
  SetStartValues();
  InstallMouse();
  EnterGraphics();
  AllocateScreens();
  mouse.mouse_moves_cursor = true;
  cursor.cursor_x = kStartCursorX;
  cursor.cursor_y = kStartCursorY;
  MakePalette();
  palette_state.glow_rising = true;
  settings.mark_first_hundred = false;
  BuildScene();
  // Read from the finished scene, so it has to follow BuildScene, and at the previous cursor
  // position, not at the 150, 100 set above.
  cursor.under_cursor = GetPixel(static_cast<int16_t>(cursor.prev_cursor_x),
                                 static_cast<int16_t>(cursor.prev_cursor_y), *screens.scene_buffer);
  ShowScene();
  CopyScreen(*screens.last_screen, *screens.image_buffer);
  settings.sound_on = false;
  // Seeds the full capacity, whatever particle count was typed.
  SeedParticles(kParticleCapacity, Wrap16(cursor.cursor_x));
}

void DrawFrame() {
  // Dereferences the pointer, so AllocateScreens has to run first.
  Screen& scene = *screens.scene_buffer;
  DrawLine(0, 0, 319, 0, kFrameColour, scene);
  DrawLine(0, 0, 0, 199, kFrameColour, scene);
  DrawLine(319, 0, 319, 199, kFrameColour, scene);
  DrawLine(0, 199, 319, 199, kFrameColour, scene);
}

}  // namespace tw
