// SPDX-License-Identifier: MIT
#include "shell/command_keys.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "platform/scan_codes.h"
#include "platform/services.h"
#include "platform/word16.h"
#include "runtime/run_settings.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

constexpr uint16_t kShortestDriftPeriod = 1;
constexpr uint16_t kLongestDriftPeriod = 20;

bool Down(uint8_t code) {
  return keyboard.key_down[code] != 0;
}

void Release(uint8_t code) {
  keyboard.key_down[code] = 0;
}

bool ShiftDown() {
  return Down(kScanLeftShift) || Down(kScanRightShift);
}

bool IsArrow(uint8_t code) {
  return code == kScanUp || code == kScanLeft || code == kScanRight || code == kScanDown;
}

void ToggleIfDown(uint8_t code, bool& flag) {
  if (Down(code)) flag = !flag;
}

void RunModeRows() {
  // m flipped a setting that nothing ever read: it has no effect.
  ToggleIfDown(kScanF, settings.fire_mode);
  if (Down(kScanA)) {
    SetFirePalette();
    SetPalette(palette_state.palette);
  }
  if (Down(kScanO)) {
    settings.smooth_view = !settings.smooth_view;
    CopyScreen(*screens.scene_buffer, *screens.image_buffer);  // the smoothed view's canvas
  }
  ToggleIfDown(kScanS, settings.sound_on);
  ToggleIfDown(kScanD, settings.drift_mode);
  ToggleIfDown(kScanH, settings.color_on_hit);
  ToggleIfDown(kScanC, settings.mark_first_hundred);
  ToggleIfDown(kScanG, settings.gravity);
  ToggleIfDown(kScanB, settings.boil_mode);
  if (Down(kScanP)) {
    Release(kScanP);  // once per make code, even with Shift held
    settings.running = !settings.running;
  }
  if (Down(kScanL) && ShiftDown()) SetLineStart();
  if (Down(kScanL) && !ShiftDown()) LineToMarker();
  ToggleIfDown(kScan1, palette_state.glow_enabled);
}

// The mouse handler writes the cursor too: hold it off so that a packet
// arriving in the middle is neither lost nor torn.
void RunCursorRows() {
  platform::DisableInterrupts();
  if (Down(kScanUp)) cursor.cursor_y = AddWrapping32(cursor.cursor_y, -1);
  if (Down(kScanLeft)) cursor.cursor_x = AddWrapping32(cursor.cursor_x, -1);
  if (Down(kScanDown)) cursor.cursor_y = AddWrapping32(cursor.cursor_y, 1);
  if (Down(kScanRight)) cursor.cursor_x = AddWrapping32(cursor.cursor_x, 1);
  ClampCursor();
  platform::EnableInterrupts();
}

void RunDriftAndViewRows() {
  if (Down(kScanSlash) && settings.drift_period > kShortestDriftPeriod) --settings.drift_period;
  if (Down(kScanKeypadStar) && settings.drift_period < kLongestDriftPeriod) {
    ++settings.drift_period;
  }
  if (Down(kScanR)) ShowScene();
}

// Rewritten on every run of the step, so a key press also ends a request
// that a mouse button made.
void RunRequestRows() {
  cursor.draw_pressed = Down(kScanSpace);
  cursor.erase_pressed = Down(kScanBackspace);
}

void RunParticleRows() {
  if (Down(kScanEnter)) ResetParticles(Wrap16(cursor.cursor_x));
  if (Down(kScanKeypadPlus)) {
    Release(kScanKeypadPlus);  // once per make code, even with Shift held
    AddParticles();
  }
  if (Down(kScanKeypadMinus)) {
    Release(kScanKeypadMinus);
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
