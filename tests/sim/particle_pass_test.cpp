#include <gtest/gtest.h>

#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/simulation_loop.h"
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
  EXPECT_EQ(pass.current_particle, 3);
  EXPECT_EQ(pass.old_x, 50);
  EXPECT_EQ(pass.old_y, 40);
  EXPECT_FALSE(motion.hit);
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
      SeedParticles(301);
    };
    setup();
    for (int passes = 0; passes < 40; ++passes) RunParticlePass();
    const Screen scene = *scene_;
    const Screen display = *display_;
    const ParticleStore store = particles;
    const bool sway = motion.sway_left;
    const bool rise = motion.gas_rise;
    setup();
    for (int passes = 0; passes < 40; ++passes) {
      for (int16_t i = 1; i <= particles.particle_count; ++i) {
        BeginStep(i);
        MoveParticle();
        DrawParticle();
      }
    }
    EXPECT_EQ(*scene_, scene);
    EXPECT_EQ(*display_, display);
    EXPECT_EQ(particles.particle_x, store.particle_x);
    EXPECT_EQ(particles.particle_y, store.particle_y);
    EXPECT_EQ(particles.particle_heat, store.particle_heat);
    EXPECT_EQ(motion.sway_left, sway);
    EXPECT_EQ(motion.gas_rise, rise);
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
    setup();
    for (int passes = 0; passes < 60; ++passes) RunParticlePass();
    const Screen scene = *scene_;
    const Screen display = *display_;
    const ParticleStore store = particles;
    const bool sway = motion.sway_left;
    setup();
    for (int passes = 0; passes < 60; ++passes) {
      for (int16_t i = 1; i <= particles.particle_count; ++i) {
        BeginStep(i);
        MoveParticle();
        DrawParticle();
      }
    }
    EXPECT_EQ(*scene_, scene);
    EXPECT_EQ(*display_, display);
    EXPECT_EQ(particles.particle_x, store.particle_x);
    EXPECT_EQ(particles.particle_y, store.particle_y);
    EXPECT_EQ(motion.sway_left, sway);
  }
}

}  // namespace
}  // namespace tw::testing
