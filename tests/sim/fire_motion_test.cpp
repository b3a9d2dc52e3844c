// SPDX-License-Identifier: MIT
#include "sim/fire_motion.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/motion.h"
#include "sim_fixture.h"
#include "support/case_names.h"

namespace tw::testing {
namespace {

using ::tw::testing::PrintTo;

// Tests how a particle moves in fire mode: free, it falls under gravity; blocked, it climbs a row
// and leans by how full its side columns are, or steps aside under a ceiling. Obstacles and the
// alternation flag in motion are set first, because BeginStep loads that flag into step_, where
// the move changes it and the tests read it back. The last test checks SenseNeighbours and
// SideBalance directly.
constexpr int16_t kX = 50;
constexpr int16_t kY = 52;  // kY - 1 is not a multiple of 5

class FireTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    settings.fire_mode = true;
  }
  // Occupies the neighbours given as (dx, dy) offsets from (kX, kY).
  void Occupy(const std::vector<std::pair<int, int>>& offsets) {
    for (const auto& [dx, dy] : offsets) Set(kX + dx, kY + dy);
  }
  void MoveLone() {
    Place(1, kX, kY);
    BeginStep(1);
    MoveParticle(step_);
  }
};

TEST_F(FireTest, FallsWithGravityWithoutBeingHit) {
  Set(kX - 1, kY);  // a crowded side changes nothing while falling
  for (const bool sway : {true, false}) {
    motion.sway_left = sway;
    // No draw runs between the two rounds to clear hit, so it is cleared here.
    step_.hit = false;
    MoveLone();
    EXPECT_EQ(X(1), kX);
    EXPECT_EQ(Y(1), kY + 1);
    EXPECT_FALSE(step_.hit);
    EXPECT_EQ(step_.sway_left, sway);
    EXPECT_EQ(Heat(1), 18);
  }
}

// Vertical alone shifts a gas particle by a row even in fire mode, as GasTable shows, but the
// whole MoveParticle must end on the starting pixel.
TEST_F(FireTest, HangsStillWithoutGravityThoughItsGasMoveFoundRoom) {
  settings.gravity = false;
  MoveLone();
  EXPECT_EQ(X(1), kX);
  EXPECT_EQ(Y(1), kY);
}

struct ClimbCase {
  const char* name;
  std::vector<std::pair<int, int>> occupied;  // besides the pixel below
  bool sway_left;
  int dx, dy;
  bool sway_after;
};

class ClimbTable : public FireTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(ClimbTable, ClimbsAndLeansOrStepsAside) {
  const ClimbCase& c = GetParam();
  // Blocks the fall, which marks the hit and cools the particle from 18 to 17.
  Set(kX, kY + 1);
  Occupy(c.occupied);
  motion.sway_left = c.sway_left;
  MoveLone();
  EXPECT_EQ(X(1), kX + c.dx) << c.name;
  EXPECT_EQ(Y(1), kY + c.dy) << c.name;
  EXPECT_EQ(step_.sway_left, c.sway_after) << c.name;
  EXPECT_TRUE(step_.hit) << c.name;
  EXPECT_EQ(Heat(1), 17) << c.name;
}

const std::vector<std::pair<int, int>> kFloor = {{-1, 1}, {1, 1}};

// With equal side counts the lean follows sway_left, true going right, and the flag toggles. With
// unequal counts the flag stays: the particle leans toward a partly filled side but away from a
// full column of three. It climbs straight up if the pixel it leans to is taken. Under a ceiling
// one taken pixel, even the lower diagonal, closes a side, and the flag toggles whether or not the
// particle moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClimbTable,
    ::testing::Values(
        ClimbCase{"flat floor, balanced, sway true", kFloor, true, 1, -1, false},
        ClimbCase{"flat floor, balanced, sway false", kFloor, false, -1, -1, true},
        ClimbCase{"balanced, above-right taken",
                  {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}},
                  true,
                  0,
                  -1,
                  false},
        ClimbCase{"only the left neighbour", {{-1, 0}}, true, -1, -1, true},
        ClimbCase{"two on the left, above-left taken", {{-1, 0}, {-1, -1}}, false, 0, -1, false},
        ClimbCase{"only the right neighbour", {{1, 0}}, false, 1, -1, false},
        ClimbCase{"right partly crowded, above-right taken", {{1, 0}, {1, -1}}, true, 0, -1, true},
        ClimbCase{"left column full", {{-1, -1}, {-1, 0}, {-1, 1}}, true, 1, -1, true},
        ClimbCase{"right column full", {{1, -1}, {1, 0}, {1, 1}}, false, -1, -1, false},
        ClimbCase{"ceiling, right open, sway true", {{0, -1}, {-1, 0}}, true, 1, 0, false},
        ClimbCase{"ceiling, right open, sway false", {{0, -1}, {-1, 0}}, false, 1, 0, true},
        ClimbCase{"ceiling, left open, sway true", {{0, -1}, {1, 1}}, true, -1, 0, false},
        ClimbCase{"ceiling, both open, sway false", {{0, -1}}, false, -1, 0, true},
        ClimbCase{"ceiling, neither open", {{0, -1}, {-1, 0}, {1, 1}}, true, 0, 0, false},
        ClimbCase{
            "ceiling, neither open, sway false", {{0, -1}, {-1, 0}, {1, 1}}, false, 0, 0, true}),
    NameFromCase{});

TEST_F(FireTest, LoneParticleItsNewRowInvertsSwayLeft) {
  // Climbing from row 51 to row 50 inverts sway_left before the lean: with
  // sway_left true it then leans left, not right.
  for (int x = kX - 1; x <= kX + 1; ++x) Set(x, 52);
  motion.sway_left = true;
  Place(1, kX, 51);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), kX - 1);
  EXPECT_EQ(Y(1), 50);
  // The inversion gives false, and the balanced lean then toggles it back to true.
  EXPECT_TRUE(step_.sway_left);
}

TEST_F(FireTest, TheSuccessorsRowInvertsSwayLeft) {
  for (int x = kX - 1; x <= kX + 1; ++x) Set(x, kY + 1);
  particles.particle_count = 3;
  // Row -10 is a multiple of 5 and inverts the flag; particle 1's own rows 52 and 51 are not, so
  // without the successor it would lean right.
  Place(2, 10, -10);
  Place(3, 20, 100);
  motion.sway_left = true;
  Place(1, kX, kY);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), kX - 1);
  EXPECT_EQ(Y(1), kY - 1);
}

TEST_F(FireTest, RightColumnAtTheLastColumnIsTheNextRowsFirstPixels) {
  // At column 319 the right column (320, y - 1..y + 1) reads (0, y..y + 2).
  Set(319, kY + 1);
  Set(0, kY + 1);  // that is the right neighbour (320, kY)
  // With false, a balanced particle would lean left to 318; the wrapped pixel at (0, 53) counts on
  // the right and draws it to column 320.
  motion.sway_left = false;
  Place(1, 319, kY);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), 320);
  EXPECT_EQ(Y(1), kY - 1);
}

TEST_F(FireTest, SensingReadsTheEightNeighboursAndBalancesTheColumns) {
  Occupy({{-1, -1}, {1, -1}, {1, 0}, {0, 1}, {1, 1}});
  BeginStep(1);
  SenseNeighbours(step_, kX, kY);
  const bool expected[3][3] = {{true, false, true}, {false, false, true}, {false, true, true}};
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) {
      if (r == 1 && col == 1) continue;
      EXPECT_EQ(step_.neighbour[r][col], expected[r][col]) << r << ',' << col;
    }
  }
  // Three taken on the right less one on the left; the middle column does not count.
  EXPECT_EQ(SideBalance(step_), 2);
}

}  // namespace
}  // namespace tw::testing
