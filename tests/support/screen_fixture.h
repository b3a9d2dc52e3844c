// SPDX-License-Identifier: MIT
// Three screens owned by a test or a benchmark, all black, installed as the
// program's display, image buffer and scene buffer (the scene buffer is the
// last one allocated, as after the set-up), and the flags a running liquid
// run starts with. Shared by the sim and input tests and the benchmarks.
#pragma once

#include <memory>

#include "gfx/screen.h"
#include "runtime/run_settings.h"

namespace tw::testing {

struct FixtureScreens {
  std::unique_ptr<Screen> display = std::make_unique<Screen>();
  std::unique_ptr<Screen> image = std::make_unique<Screen>();
  std::unique_ptr<Screen> scene = std::make_unique<Screen>();

  void Install() {
    display->fill(0);
    image->fill(0);
    scene->fill(0);
    screens.display = display.get();
    screens.image_buffer = image.get();
    screens.scene_buffer = scene.get();
    screens.last_screen = scene.get();
  }
};

// The set-up's start values of the mode flags that the tests rely on.
inline void StartRunningLiquid() {
  settings.running = true;
  settings.gravity = true;
  settings.drift_period = 4;
}

}  // namespace tw::testing
