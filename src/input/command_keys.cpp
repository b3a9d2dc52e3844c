#include "input/command_keys.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "platform/services.h"
#include "shell/run_settings.h"
#include "shell/scene_plot.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

// Scan codes, set 1; a command belongs to a key position, not to a character.
namespace scan {
constexpr uint8_t kOne = 0x02;
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kR = 0x13;
constexpr uint8_t kO = 0x18;
constexpr uint8_t kP = 0x19;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kA = 0x1E;
constexpr uint8_t kS = 0x1F;
constexpr uint8_t kD = 0x20;
constexpr uint8_t kF = 0x21;
constexpr uint8_t kG = 0x22;
constexpr uint8_t kH = 0x23;
constexpr uint8_t kL = 0x26;
constexpr uint8_t kLeftShift = 0x2A;
constexpr uint8_t kC = 0x2E;
constexpr uint8_t kB = 0x30;
constexpr uint8_t kM = 0x32;
constexpr uint8_t kSlash = 0x35;
constexpr uint8_t kRightShift = 0x36;
constexpr uint8_t kKeypadStar = 0x37;
constexpr uint8_t kSpace = 0x39;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kKeypadMinus = 0x4A;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kKeypadPlus = 0x4E;
constexpr uint8_t kDown = 0x50;
}  // namespace scan

constexpr uint16_t kShortestDriftPeriod = 1;
constexpr uint16_t kLongestDriftPeriod = 20;

bool Down(uint8_t code) {
  return keyboard.key_down[code] != 0;
}

void Release(uint8_t code) {
  keyboard.key_down[code] = 0;
}

bool ShiftDown() {
  return Down(scan::kLeftShift) || Down(scan::kRightShift);
}

bool IsArrow(uint8_t code) {
  return code == scan::kUp || code == scan::kLeft || code == scan::kRight || code == scan::kDown;
}

void ToggleIfDown(uint8_t code, bool& flag) {
  if (Down(code)) flag = !flag;
}

void RunModeRows() {
  // m flipped a setting that nothing ever read: it has no effect.
  ToggleIfDown(scan::kF, settings.fire_mode);
  if (Down(scan::kA)) {
    SetFirePalette();
    SetPalette(palette_state.palette);
  }
  if (Down(scan::kO)) {
    settings.smooth_view = !settings.smooth_view;
    CopyScreen(*screens.scene_buffer, *screens.image_buffer);  // the smoothed view's canvas
  }
  ToggleIfDown(scan::kS, settings.sound_on);
  ToggleIfDown(scan::kD, settings.drift_mode);
  ToggleIfDown(scan::kH, settings.color_on_hit);
  ToggleIfDown(scan::kC, settings.mark_first_hundred);
  ToggleIfDown(scan::kG, settings.gravity);
  ToggleIfDown(scan::kB, settings.boil_mode);
  if (Down(scan::kP)) {
    Release(scan::kP);  // once per make code, even with Shift held
    settings.running = !settings.running;
  }
  if (Down(scan::kL) && ShiftDown()) SetLineStart();
  if (Down(scan::kL) && !ShiftDown()) LineToMarker();
  ToggleIfDown(scan::kOne, palette_state.glow_enabled);
}

// The mouse handler writes the cursor too: hold it off so that a packet
// arriving in the middle is neither lost nor torn.
void RunCursorRows() {
  platform::DisableInterrupts();
  if (Down(scan::kUp)) cursor.cursor_y = AddWrapping32(cursor.cursor_y, -1);
  if (Down(scan::kLeft)) cursor.cursor_x = AddWrapping32(cursor.cursor_x, -1);
  if (Down(scan::kDown)) cursor.cursor_y = AddWrapping32(cursor.cursor_y, 1);
  if (Down(scan::kRight)) cursor.cursor_x = AddWrapping32(cursor.cursor_x, 1);
  ClampCursor();
  platform::EnableInterrupts();
}

void RunDriftAndViewRows() {
  if (Down(scan::kSlash) && settings.drift_period > kShortestDriftPeriod) --settings.drift_period;
  if (Down(scan::kKeypadStar) && settings.drift_period < kLongestDriftPeriod) {
    ++settings.drift_period;
  }
  if (Down(scan::kR)) ShowScene();
}

// Rewritten on every run of the step, so a key press also ends a request
// that a mouse button made.
void RunRequestRows() {
  cursor.draw_pressed = Down(scan::kSpace);
  cursor.erase_pressed = Down(scan::kBackspace);
}

void RunParticleRows() {
  if (Down(scan::kEnter)) ResetParticles();
  if (Down(scan::kKeypadPlus)) {
    Release(scan::kKeypadPlus);  // once per make code, even with Shift held
    AddParticles();
  }
  if (Down(scan::kKeypadMinus)) {
    Release(scan::kKeypadMinus);
    RemoveParticles();
  }
}

// The last key is released so that it acts once per make code; arrows stay
// down to move the cursor a pixel per pass, and Shift keeps any key acting.
void ApplyReleaseRule(uint8_t last) {
  if (IsArrow(last) || ShiftDown()) return;
  Release(last);
}

}  // namespace

void HandleCommandKeys() {
  // One reading serves every decision, whatever the handler does meanwhile.
  const uint8_t last = keyboard.last_scan;
  if (!Down(last)) return;
  RunModeRows();
  RunCursorRows();
  RunDriftAndViewRows();
  RunRequestRows();
  RunParticleRows();
  ApplyReleaseRule(last);
}

}  // namespace tw
