// SPDX-License-Identifier: MIT
#include "sim/particle_pass.h"

#include <gtest/gtest.h>

#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim_fixture.h"

namespace tw::testing {
namespace {

class PassTest : public SimTest {
 protected:
  // A shaft one pixel wide at column 50, closed at row 60.
  void BuildShaft() {
    for (int y = 0; y <= 60; ++y) {
      Set(49, y);
      Set(51, y);
    }
    Set(50, 60);
  }

  // Runs the same passes twice from what `setup` builds: once through the
  // pass, once through MoveParticle and DrawParticle per particle. The two
  // must leave the same screens, particles and alternation flags.
  template <typename Setup>
  void ExpectPassMatchesSingleSteps(const Setup& setup, int passes) {
    setup();
    for (int n = 0; n < passes; ++n) RunParticlePass();
    const Screen scene = *scene_;
    const Screen display = *display_;
    const ParticleStore store = particles;
    const MotionState flags = motion;
    setup();
    for (int n = 0; n < passes; ++n) {
      StepState general = LoadStepState();
      for (int16_t i = 1; i <= particles.particle_count; ++i) {
        ::tw::BeginStep(general, i);
        MoveParticle(general);
        DrawParticle(general);
      }
      StoreStepState(general);
    }
    EXPECT_EQ(*scene_, scene);
    EXPECT_EQ(*display_, display);
    EXPECT_EQ(particles.particle_x, store.particle_x);
    EXPECT_EQ(particles.particle_y, store.particle_y);
    EXPECT_EQ(particles.particle_heat, store.particle_heat);
    EXPECT_EQ(motion.sway_left, flags.sway_left);
    EXPECT_EQ(motion.gas_rise, flags.gas_rise);
  }
};

TEST_F(PassTest, ParticlesMoveInIndexOrderEachDrawnBeforeTheNext) {
  BuildShaft();
  particles.particle_count = 3;
  Place(1, 50, 40);
  Place(2, 50, 40);
  Place(3, 50, 40);
  RunParticlePass();
  // Particle 1 falls first and blocks the others at once.
  EXPECT_EQ(Y(1), 41);
  EXPECT_EQ(Y(2), 40);
  EXPECT_EQ(Y(3), 40);
  EXPECT_EQ(Scene(50, 41), 255);
  EXPECT_EQ(Scene(50, 40), 28);
  // Three sideways decisions toggle sway_left three times.
  EXPECT_FALSE(motion.sway_left);
}

TEST_F(PassTest, OnlyLiveParticlesMove) {
  particles.particle_count = 1;
  Place(1, 50, 40);
  Place(2, 60, 40);
  RunParticlePass();
  EXPECT_EQ(Y(1), 41);
  EXPECT_EQ(Y(2), 40);
  EXPECT_EQ(Scene(60, 41), 0);
}

TEST_F(PassTest, ParticlesPileUpInTheShaft) {
  BuildShaft();
  particles.particle_count = 5;
  for (int16_t i = 1; i <= 5; ++i) Place(i, 50, 10);
  for (int passes = 0; passes < 200; ++passes) RunParticlePass();
  for (int16_t i = 1; i <= 5; ++i) EXPECT_EQ(X(i), 50) << i;
  // Five particles fill rows 55..59 in some order.
  int rows = 0;
  for (int16_t i = 1; i <= 5; ++i) rows |= 1 << (Y(i) - 55);
  EXPECT_EQ(rows, 0b11111);
  for (int y = 55; y <= 59; ++y) EXPECT_NE(Scene(50, y), 0) << y;
}

TEST_F(PassTest, PassMatchesTheSingleParticleOperations) {
  // The pass and MoveParticle/DrawParticle called per particle give the same
  // result in every mode, on a crowded scene.
  struct Mode {
    bool gravity, boil, drift, fire, hit_colour, mark, smooth;
  };
  for (const Mode m : {Mode{true, false, false, false, false, false, false},
                       Mode{true, true, false, false, true, true, false},
                       Mode{false, false, true, false, false, false, true},
                       Mode{true, false, false, true, false, true, false},
                       Mode{false, false, false, true, true, false, false}}) {
    const auto setup = [&] {
      SetUp();
      settings.gravity = m.gravity;
      settings.boil_mode = m.boil;
      settings.drift_mode = m.drift;
      settings.drift_period = 3;
      settings.fire_mode = m.fire;
      settings.color_on_hit = m.hit_colour;
      settings.mark_first_hundred = m.mark;
      settings.smooth_view = m.smooth;
      for (int x = 0; x < 320; ++x) Set(x, 100 + x % 7);
      particles.particle_count = 301;
      SeedParticles(301, 0);
    };
    ExpectPassMatchesSingleSteps(setup, 40);
  }
}

TEST_F(PassTest, PassMatchesTheSingleParticleOperationsAtThePicturesEdges) {
  // Particles on and beyond every edge, over scattered obstacles, in plain
  // liquid mode: the pass must treat each exactly as the general rules do.
  struct Mode {
    bool hit_colour, mark, smooth;
  };
  for (const Mode m : {Mode{false, false, false}, Mode{true, false, false},
                       Mode{false, true, false}, Mode{true, true, true}}) {
    const auto setup = [&] {
      SetUp();
      settings.color_on_hit = m.hit_colour;
      settings.mark_first_hundred = m.mark;
      settings.smooth_view = m.smooth;
      for (int i = 0; i < 64000; i += 7 + i % 13) (*scene_)[static_cast<std::size_t>(i)] = 30;
      particles.particle_count = 401;
      for (int16_t i = 1; i <= 401; ++i) {
        const int16_t x = static_cast<int16_t>((i * 37) % 326 - 3);  // -3 .. 322
        const int16_t y = static_cast<int16_t>((i * 53) % 206 - 3);  // -3 .. 202
        Place(i, x, y);
      }
    };
    ExpectPassMatchesSingleSteps(setup, 60);
  }
}

}  // namespace
}  // namespace tw::testing
