// SPDX-License-Identifier: MIT
// The scene as walls alone: particles and the marker taken off a copy, the
// scene buffer itself left as it is.
#include "shell/scene_snapshot.h"

#include <gtest/gtest.h>

#include <array>

#include "gfx/screen.h"
#include "input/cursor.h"
#include "sim/particle_store.h"
#include "support/fresh_program.h"
#include "support/screen_fixture.h"

namespace tw {
namespace {

class SceneSnapshotTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    screens_.Install();
    for (int16_t x = 10; x < 300; ++x) PutPixel(x, 150, 30, *screens.scene_buffer);
  }

  void Place(int16_t i, int16_t x, int16_t y, uint8_t colour) {
    particles.particle_x[static_cast<std::size_t>(i)] = x;
    particles.particle_y[static_cast<std::size_t>(i)] = y;
    PutPixel(x, y, colour, *screens.scene_buffer);
  }

  void Marker(int32_t x, int32_t y, uint8_t shown, uint8_t under) {
    cursor.prev_cursor_x = x;
    cursor.prev_cursor_y = y;
    cursor.under_cursor = under;
    PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), shown, *screens.scene_buffer);
  }

  static uint8_t At(const std::array<uint8_t, kScreenBytes>& scene, int x, int y) {
    return scene[static_cast<std::size_t>(x + kScreenWidth * y)];
  }

  testing::FixtureScreens screens_;
};

TEST_F(SceneSnapshotTest, LiveParticlesAndTheMarkerAreTakenOff) {
  particles.particle_count = 3;
  Place(1, 40, 149, 255);  // the tracer, resting on the wall
  Place(2, 41, 149, 28);
  Place(3, -1, 20, 28);                // off the picture: nothing to take off
  Place(4, 60, 150, 28);               // not live: what it left is the scene's
  Marker(80, 150, kMarkerColour, 30);  // over the wall
  const Screen before = *screens.scene_buffer;
  std::array<uint8_t, kScreenBytes> scene{};
  SceneWithoutParticles(scene);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      uint8_t expected = y == 150 && x >= 10 && x < 300 ? 30 : 0;
      if (x == 60 && y == 150) expected = 28;
      ASSERT_EQ(At(scene, x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(*screens.scene_buffer, before);
}

// The marker shows what it covers, unless drawing or erasing painted over
// it (that pixel is then the wall drawn or the space erased); a particle
// under it is taken off too.
TEST_F(SceneSnapshotTest, MarkerPixel) {
  struct Case {
    const char* name;
    bool particle_under;  // the live particle stands where the marker is
    uint8_t shown;
    uint8_t under;
    uint8_t expected;
  };
  const Case cases[] = {{"marker over the wall", false, kMarkerColour, 30, 30},
                        {"marker over free space", false, kMarkerColour, 0, 0},
                        {"marker over the particle", true, kMarkerColour, 28, 0},
                        {"drawing over the marker", false, kFreehandColour, 0, kFreehandColour},
                        {"erasing over the marker", false, 0, 30, 0}};
  particles.particle_count = 1;
  for (const Case& c : cases) {
    PutPixel(200, 100, 0, *screens.scene_buffer);  // where the last case's particle stood
    if (c.particle_under) {
      Place(1, 120, 149, 28);
    } else {
      Place(1, 200, 100, 28);
    }
    Marker(120, 149, c.shown, c.under);
    std::array<uint8_t, kScreenBytes> scene{};
    SceneWithoutParticles(scene);
    EXPECT_EQ(At(scene, 120, 149), c.expected) << c.name;
    EXPECT_EQ(At(scene, 200, 100), 0) << c.name;
  }
}

TEST_F(SceneSnapshotTest, BeforeTheSceneExistsAllIsFree) {
  screens.scene_buffer = nullptr;
  std::array<uint8_t, kScreenBytes> scene;
  scene.fill(9);
  SceneWithoutParticles(scene);
  for (const uint8_t pixel : scene) ASSERT_EQ(pixel, 0);
}

}  // namespace
}  // namespace tw
