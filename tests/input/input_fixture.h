// SPDX-License-Identifier: MIT
// A program in the middle of its run, without the particle pass: three
// screens owned by the test, the set-up's start values, both handlers
// installed, and bytes delivered as the devices would deliver them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "support/screen_fixture.h"

namespace tw::testing {

class RunningInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    StartRunningLiquid();
    palette_state.glow_enabled = true;
    InstallMouse();
    screens_.Install();
    screens.graphics_active = true;
    mouse.mouse_moves_cursor = true;
    cursor.cursor_x = 150;
    cursor.cursor_y = 100;
    InstallKeyboard();
  }

  static void Keys(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
  }
  static void Mouse(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) platform::RaiseInterrupt(platform::Irq::kMouse, byte);
  }
  static bool Down(uint8_t code) { return keyboard.key_down[code] != 0; }

  void TearDown() override { ResetProgramState(); }

  FixtureScreens screens_;
  Screen& display_ = *screens_.display;
  Screen& image_ = *screens_.image;
  Screen& scene_ = *screens_.scene;
};

}  // namespace tw::testing
