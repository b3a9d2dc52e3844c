// SPDX-License-Identifier: MIT
// A fresh program with three fixture-owned screens, all black, in liquid mode
// with sway_left true, as after the set-up but without a frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "gfx/screen.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "sim/change_marks.h"
#include "sim/motion.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/step_state.h"
#include "support/screen_fixture.h"

namespace tw::testing {

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    screens_.Install();
    StartRunningLiquid();
    motion.sway_left = true;
    particles.particle_count = 1;
  }

  static void Place(int16_t i, int16_t x, int16_t y, uint8_t heat = 18) {
    particles.particle_x[static_cast<std::size_t>(i)] = x;
    particles.particle_y[static_cast<std::size_t>(i)] = y;
    particles.particle_heat[static_cast<std::size_t>(i)] = heat;
    MarkPosition(i);
  }
  static int16_t X(int16_t i) { return particles.particle_x[static_cast<std::size_t>(i)]; }
  static int16_t Y(int16_t i) { return particles.particle_y[static_cast<std::size_t>(i)]; }
  static uint8_t Heat(int16_t i) { return particles.particle_heat[static_cast<std::size_t>(i)]; }

  void TearDown() override { ResetProgramState(); }

  // Begins particle i's step as the pass does, on a step state loaded from
  // the globals as they are now.
  void BeginStep(int16_t i) {
    step_ = LoadStepState();
    ::tw::BeginStep(step_, i);
  }
  // The rules that take the position as arguments, applied to the current
  // particle's position (VerticalStep stores its row itself).
  void Vertical() {
    int16_t y = Y(step_.current_particle);
    VerticalStep(step_, X(step_.current_particle), y);
  }
  void Sideways() {
    int16_t x = X(step_.current_particle);
    SidewaysStep(step_, x, Y(step_.current_particle));
    particles.particle_x[At(step_.current_particle)] = x;
  }

  // Marked as the program's writers mark (gfx/writer_marks.h).
  void Set(int x, int y, uint8_t colour = 30) {
    (*scene_)[Offset(x, y)] = colour;
    MarkBytes(*scene_, Offset(x, y), 1);
  }
  uint8_t Scene(int x, int y) const { return (*scene_)[Offset(x, y)]; }
  uint8_t Display(int x, int y) const { return (*display_)[Offset(x, y)]; }
  uint8_t Image(int x, int y) const { return (*image_)[Offset(x, y)]; }

  static std::size_t Offset(int x, int y) { return static_cast<std::size_t>(x + 320 * y); }

  FixtureScreens screens_;
  Screen* const scene_ = screens_.scene.get();
  Screen* const display_ = screens_.display.get();
  Screen* const image_ = screens_.image.get();
  StepState step_{};
};

}  // namespace tw::testing
