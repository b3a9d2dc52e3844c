// The saved scene: the walls as they are, without the particles and the marker.
#include "shell/scene_snapshot.h"

#include <gtest/gtest.h>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "sim/particle_store.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

constexpr std::size_t kHeader = 800;
constexpr uint8_t kParticle = 28;
constexpr uint8_t kWall = 30;

class SceneSnapshotTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    screens.scene_buffer = &scene_;
    for (std::size_t i = 0; i < palette_state.palette.size(); ++i) {
      palette_state.palette[i] = static_cast<uint8_t>(i % 64);
    }
  }

  void Put(int x, int y, uint8_t colour) { scene_[static_cast<std::size_t>(y * 320 + x)] = colour; }

  void PlaceParticle(int16_t number, int16_t x, int16_t y) {
    particles.particle_x[static_cast<std::size_t>(number)] = x;
    particles.particle_y[static_cast<std::size_t>(number)] = y;
    if (x >= 0 && x < 320 && y >= 0 && y < 200) Put(x, y, kParticle);
  }

  static uint8_t At(const std::vector<uint8_t>& file, int x, int y) {
    return file[kHeader + static_cast<std::size_t>(y * 320 + x)];
  }

  Screen scene_{};
};

TEST_F(SceneSnapshotTest, KeepsTheWallsAndThePaletteAndDropsTheParticles) {
  Put(5, 199, kWall);
  Put(100, 50, 200);
  particles.particle_count = 3;
  PlaceParticle(1, 0, 0);
  PlaceParticle(2, 319, 198);
  PlaceParticle(3, -2, 250);      // off the picture: nothing to take away
  particles.particle_x[4] = 100;  // not live: its old place is a wall now
  particles.particle_y[4] = 50;
  Put(7, 7, kParticle);  // the particles' colour where no particle is

  const std::vector<uint8_t> file = EncodeSceneSnapshot();

  ASSERT_EQ(file.size(), kSceneSnapshotBytes);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(file[i], 0) << "header byte " << i;
  for (std::size_t i = 0; i < 768; ++i) EXPECT_EQ(file[32 + i], i % 64) << "palette byte " << i;
  EXPECT_EQ(At(file, 5, 199), kWall);
  EXPECT_EQ(At(file, 100, 50), 200);
  EXPECT_EQ(At(file, 7, 7), kParticle);
  EXPECT_EQ(At(file, 0, 0), 0);
  EXPECT_EQ(At(file, 319, 198), 0);
}

TEST_F(SceneSnapshotTest, TheMarkerGivesBackWhatItCoversButNotAStrokeUnderIt) {
  struct Case {
    const char* name;
    uint8_t shown;  // the scene's pixel at the marker
    uint8_t under;
    uint8_t saved;
  };
  const Case cases[] = {
      {"marker over a wall", kMarkerColour, kWall, kWall},
      {"marker over free space", kMarkerColour, 0, 0},
      {"a stroke drawn at the marker", kWall, 0, kWall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cursor.prev_cursor_x = 150;
    cursor.prev_cursor_y = 100;
    cursor.under_cursor = c.under;
    Put(150, 100, c.shown);
    EXPECT_EQ(At(EncodeSceneSnapshot(), 150, 100), c.saved);
  }
}

}  // namespace
}  // namespace tw
