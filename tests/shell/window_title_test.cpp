// SPDX-License-Identifier: MIT
#include "shell/window_title.h"

#include <gtest/gtest.h>

#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "sim/particle_store.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

// Checks the text ComposeWindowTitle builds from the particle count and the mode flags. SetUp lets
// the base fixture prepare first, then puts 1001 particles, gravity and running in place, so a
// test that sets only the count expects a liquid title with no paused ending. Title hands the
// function an empty string and returns what it wrote.
class WindowTitleTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    particles.particle_count = 1001;
    settings.gravity = true;
    settings.running = true;
  }
  static std::string Title() {
    std::string title;
    ComposeWindowTitle(title);
    return title;
  }
};

TEST_F(WindowTitleTest, ShowsCountModeAndPause) {
  struct Case {
    bool gravity, fire, boil, drift, running;
    const char* title;
  };
  const Case cases[] = {
      {true, false, false, false, true, "Trickleworks - 1001 particles - liquid"},
      {false, false, false, false, true, "Trickleworks - 1001 particles - gas"},
      {false, true, false, false, true, "Trickleworks - 1001 particles - fire"},
      {true, false, true, true, true, "Trickleworks - 1001 particles - liquid, boil, drift"},
      {false, false, false, true, false, "Trickleworks - 1001 particles - gas, drift - paused"},
  };
  // Each turn sets all five flags, so no value carries over from the case before it.
  for (const Case& c : cases) {
    settings.gravity = c.gravity;
    settings.fire_mode = c.fire;
    settings.boil_mode = c.boil;
    settings.drift_mode = c.drift;
    settings.running = c.running;
    EXPECT_EQ(Title(), c.title);
  }
}

TEST_F(WindowTitleTest, FollowsTheCount) {
  particles.particle_count = 10001;
  EXPECT_EQ(Title(), "Trickleworks - 10001 particles - liquid");
  // A count of 1 takes the singular, particle.
  particles.particle_count = 1;
  EXPECT_EQ(Title(), "Trickleworks - 1 particle - liquid");
}

}  // namespace
}  // namespace tw
