// A fresh program with three fixture-owned screens, all black, in liquid mode
// with sway_left true, as after the set-up but without a frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "gfx/screen.h"
#include "shell/program_state.h"
#include "shell/run_settings.h"
#include "sim/motion.h"
#include "sim/particle_store.h"
#include "sim/simulation_loop.h"

namespace tw::testing {

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    scene_->fill(0);
    display_->fill(0);
    image_->fill(0);
    screens.scene_buffer = scene_.get();
    screens.display = display_.get();
    screens.image_buffer = image_.get();
    screens.last_screen = scene_.get();
    settings.running = true;
    settings.gravity = true;
    settings.drift_period = 4;
    motion.sway_left = true;
    particles.particle_count = 1;
  }

  static void Place(int16_t i, int16_t x, int16_t y, uint8_t heat = 18) {
    particles.particle_x[static_cast<std::size_t>(i)] = x;
    particles.particle_y[static_cast<std::size_t>(i)] = y;
    particles.particle_heat[static_cast<std::size_t>(i)] = heat;
  }
  static int16_t X(int16_t i) { return particles.particle_x[static_cast<std::size_t>(i)]; }
  static int16_t Y(int16_t i) { return particles.particle_y[static_cast<std::size_t>(i)]; }
  static uint8_t Heat(int16_t i) { return particles.particle_heat[static_cast<std::size_t>(i)]; }

  // Begins particle i's step as the loop does.
  static void BeginStep(int16_t i) {
    pass.current_particle = i;
    pass.old_x = X(i);
    pass.old_y = Y(i);
  }

  void Set(int x, int y, uint8_t colour = 30) { (*scene_)[Offset(x, y)] = colour; }
  uint8_t Scene(int x, int y) const { return (*scene_)[Offset(x, y)]; }
  uint8_t Display(int x, int y) const { return (*display_)[Offset(x, y)]; }
  uint8_t Image(int x, int y) const { return (*image_)[Offset(x, y)]; }

  static std::size_t Offset(int x, int y) { return static_cast<std::size_t>(x + 320 * y); }

  std::unique_ptr<Screen> scene_ = std::make_unique<Screen>();
  std::unique_ptr<Screen> display_ = std::make_unique<Screen>();
  std::unique_ptr<Screen> image_ = std::make_unique<Screen>();
};

}  // namespace tw::testing
