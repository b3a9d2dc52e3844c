// SPDX-License-Identifier: MIT
#include "sim/motion.h"

#include <gtest/gtest.h>

#include "sim/particle_pass.h"
#include "sim_fixture.h"
#include "support/case_names.h"

namespace tw::testing {
namespace {

using ::tw::testing::PrintTo;

// Tests liquid, boiling, gas and drifting motion on scenes built pixel by pixel. The single-step
// tests place particle 1, load the settings and the flags in motion into step_ with BeginStep, run
// Vertical, Sideways or the whole MoveParticle, and read the flags back from step_; after
// RunParticlePass the flag is read from motion instead. Settings and flags therefore have to be in
// place before BeginStep.
constexpr int16_t kX = 50;
// A new row that is a multiple of 5 inverts sway_left, which would hide the toggles tested here;
// one step from row 52 leads to 51 or 53.
constexpr int16_t kY = 52;  // neither kY - 1 nor kY + 1 is a multiple of 5

using MotionTest = SimTest;

TEST_F(MotionTest, LoneParticleOnAFlatFloorStaysWhileSwayLeftToggles) {
  for (int x = kX - 1; x <= kX + 1; ++x) Set(x, kY + 1);
  Place(1, kX, kY);
  for (int passes = 1; passes <= 4; ++passes) {
    RunParticlePass();
    EXPECT_EQ(X(1), kX);
    EXPECT_EQ(Y(1), kY);
    EXPECT_EQ(motion.sway_left, passes % 2 == 0) << passes;
    EXPECT_EQ(Scene(kX, kY), 255);
  }
}

// Resting on a floor pixel directly below; the four side probes set per case.
struct SideCase {
  const char* name;
  bool gravity;
  bool left, right, below_left, below_right;  // occupied
  // True tries the right side first.
  bool sway_left;
  int dx;
};

class SidewaysTable : public SimTest, public ::testing::WithParamInterface<SideCase> {};

// Pixels above and below pin the particle with gravity on or off, so only the sideways step can
// move it. The flag toggles even when no side is open.
TEST_P(SidewaysTable, MovesAsTheRuleSays) {
  const SideCase c = GetParam();
  settings.gravity = c.gravity;
  motion.sway_left = c.sway_left;
  Set(kX, kY + 1);
  Set(kX, kY - 1);  // in gas mode too, no vertical move
  if (c.left) Set(kX - 1, kY);
  if (c.right) Set(kX + 1, kY);
  if (c.below_left) Set(kX - 1, kY + 1);
  if (c.below_right) Set(kX + 1, kY + 1);
  Place(1, kX, kY);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), kX + c.dx) << c.name;
  EXPECT_EQ(Y(1), kY) << c.name;
  EXPECT_EQ(step_.sway_left, !c.sway_left) << c.name;
}

// If just one side is free it is taken, even over an occupied diagonal. With both free under
// gravity, a side also needs its lower diagonal free: on the slope down to the left, right is
// tried first, but (51, 53) is taken, so the particle goes to (49, 52). Without gravity the
// diagonals do not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidewaysTable,
    ::testing::Values(
        SideCase{"boxed in", true, true, true, false, false, true, 0},
        SideCase{"wall left, goes right over an occupied diagonal", true, true, false, true, true,
                 false, 1},
        SideCase{"wall right, goes left over an occupied diagonal", true, false, true, true, true,
                 true, -1},
        SideCase{"open, right first", true, false, false, false, false, true, 1},
        SideCase{"open, left first", true, false, false, false, false, false, -1},
        SideCase{"slope down to the left, right first", true, false, false, false, true, true, -1},
        SideCase{"slope down to the right, left first", true, false, false, true, false, false, 1},
        SideCase{"flat floor", true, false, false, true, true, true, 0},
        SideCase{"gas ignores diagonals", false, false, false, true, true, true, 1},
        SideCase{"gas, left first", false, false, false, true, true, false, -1},
        SideCase{"gas boxed in", false, true, true, false, false, false, 0}),
    NameFromCase{});

TEST_F(MotionTest, HitColouringMarksAMoveAwayFromAnOccupiedSide) {
  settings.color_on_hit = true;
  Set(kX, kY + 1);
  Set(kX - 1, kY);
  Place(1, kX, kY);
  BeginStep(1);
  Sideways();
  EXPECT_EQ(X(1), kX + 1);
  EXPECT_TRUE(step_.hit);
  // The same move with hit colouring off leaves hit alone.
  settings.color_on_hit = false;
  Place(1, kX, kY);
  BeginStep(1);
  Sideways();
  EXPECT_FALSE(step_.hit);
}

TEST_F(MotionTest, ParticleRunsDownASlopeToTheWall) {
  // Steps going down to the right: column 40 + k has ground from row 60 + k.
  for (int k = 0; k <= 10; ++k) {
    for (int y = 60 + k; y <= 80; ++y) Set(40 + k, y);
  }
  for (int y = 50; y <= 80; ++y) Set(51, y);  // the wall
  Place(1, 40, 59);
  // Column 39 is open too, so the run depends on sway_left starting true: the first pass goes
  // right to (41, 59). Then each pass falls a row and steps right, the ground behind closing the
  // left: (42, 60), (43, 61), up to (50, 68). One more fall ends on row 69, where the remaining
  // passes must leave it.
  for (int passes = 0; passes < 60; ++passes) RunParticlePass();
  EXPECT_EQ(X(1), 50);
  EXPECT_EQ(Y(1), 69);
}

TEST_F(MotionTest, FallsThenStepsSidewaysInTheSamePass) {
  motion.sway_left = false;  // tries left first
  // The left side is free, but this pixel fills its lower diagonal; the right diagonal is open, so
  // after landing on row 53 the particle goes right.
  Set(kX - 1, kY + 2);
  Set(kX, kY + 2);
  Place(1, kX, kY);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), kX + 1);
  EXPECT_EQ(Y(1), kY + 1);
}

struct BoilCase {
  int16_t y;
  bool above_free;
  int16_t y_after;
  bool hit;
  bool sway_inverted;
};

void PrintTo(const BoilCase& c, std::ostream* os) {
  *os << "row " << c.y << (c.above_free ? ", free above" : ", taken above");
}

class BoilTable : public SimTest, public ::testing::WithParamInterface<BoilCase> {};

TEST_P(BoilTable, RisesWhenItCan) {
  const BoilCase c = GetParam();
  settings.boil_mode = true;
  // Rows 0 and below the picture: the pixel below is set unless it lies off the picture.
  if (c.y + 1 >= 0) Set(kX, c.y + 1);
  if (!c.above_free) Set(kX, c.y - 1);
  Place(1, kX, c.y);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), c.y_after) << c.y;
  EXPECT_EQ(step_.hit, c.hit) << c.y;
  EXPECT_EQ(step_.sway_left, !c.sway_inverted) << c.y;
}

// The row after the step decides the inversion: 51 rises to 50 and inverts, 52 rises to 51 and
// does not, and 55 inverts though blocked. Rows above the picture read as taken, so particles at
// rows 0, -1 and -5 cannot rise.
INSTANTIATE_TEST_SUITE_P(
    Rows, BoilTable,
    ::testing::Values(BoilCase{52, true, 51, false, false}, BoilCase{52, false, 52, true, false},
                      BoilCase{51, true, 50, false, true}, BoilCase{55, false, 55, true, true},
                      BoilCase{0, true, 0, true, true}, BoilCase{-1, true, -1, true, false},
                      BoilCase{-5, true, -5, true, true}));

TEST_F(MotionTest, NothingBoilsInFireMode) {
  settings.boil_mode = true;
  settings.fire_mode = true;
  // The pixel above is free, so with fire mode off the particle would rise to row 51, as in
  // BoilTable.
  Set(kX, kY + 1);
  Place(1, kX, kY, 18);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), kY);
  EXPECT_TRUE(step_.hit);
  EXPECT_EQ(Heat(1), 17);
}

TEST_F(MotionTest, MarkHitCoolsOnlyInFireModeAndNotBelowZero) {
  Place(1, kX, kY, 5);
  BeginStep(1);
  MarkHit(step_);
  EXPECT_TRUE(step_.hit);
  EXPECT_EQ(Heat(1), 5);
  // Set in step_ itself, as no further BeginStep follows to load it from settings.
  step_.fire_mode = true;
  MarkHit(step_);
  EXPECT_EQ(Heat(1), 4);
  // Heat 0 has to stay 0, as an unsigned byte would wrap to 255.
  Place(1, kX, kY, 0);
  MarkHit(step_);
  EXPECT_EQ(Heat(1), 0);
}

struct GasCase {
  bool gas_rise;
  bool above, below;  // occupied
  int dy;
  bool hit;
};

void PrintTo(const GasCase& c, std::ostream* os) {
  *os << (c.gas_rise ? "rising" : "sinking") << (c.above ? ", taken above" : "")
      << (c.below ? ", taken below" : "");
}

class GasTable : public SimTest, public ::testing::WithParamInterface<GasCase> {};

// gas_rise picks the direction tried first, true meaning up, and toggles whatever the outcome. A
// blocked first try marks the hit and the other way is tried in the same step. Blocked both ways,
// the heat still drops by just 1, so the hit is marked once.
TEST_P(GasTable, UpOrDownByGasRise) {
  const GasCase c = GetParam();
  settings.gravity = false;
  settings.fire_mode = true;  // so that each MarkHit shows in the heat
  motion.gas_rise = c.gas_rise;
  if (c.above) Set(kX, kY - 1);
  if (c.below) Set(kX, kY + 1);
  Place(1, kX, kY, 18);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), kY + c.dy);
  EXPECT_EQ(step_.hit, c.hit);
  EXPECT_EQ(Heat(1), c.hit ? 17 : 18);
  EXPECT_EQ(step_.gas_rise, !c.gas_rise);
  EXPECT_TRUE(step_.sway_left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GasTable,
    ::testing::Values(GasCase{true, false, false, -1, false}, GasCase{true, true, false, 1, true},
                      GasCase{false, false, false, 1, false}, GasCase{false, false, true, -1, true},
                      GasCase{true, true, true, 0, true}, GasCase{false, true, true, 0, true}));

struct InversionCase {
  int16_t own_y;           // before a rise
  int16_t successor_y;     // particle 2's row
  bool sway_inverted;      // by the particle's new row
  bool gas_rise_inverted;  // by the successor's row
};

void PrintTo(const InversionCase& c, std::ostream* os) {
  *os << "from row " << c.own_y << ", successor at row " << c.successor_y;
}

class GasInversionTable : public SimTest, public ::testing::WithParamInterface<InversionCase> {};

TEST_P(GasInversionTable, RowsThatAreMultiplesOfFive) {
  const InversionCase c = GetParam();
  settings.gravity = false;
  motion.gas_rise = true;
  particles.particle_count = 3;
  Place(1, kX, c.own_y);
  Place(2, 10, c.successor_y);
  Place(3, 20, 100);
  BeginStep(1);
  Vertical();
  ASSERT_EQ(Y(1), c.own_y - 1);
  EXPECT_EQ(step_.sway_left, !c.sway_inverted);
  EXPECT_EQ(step_.gas_rise, c.gas_rise_inverted);  // toggled to false, maybe inverted back
}

// The particle's new row governs sway_left, the successor's row gas_rise. In the first case
// particle 3 stands at row 100, yet nothing inverts, so only the next index counts. Row -5 leaves
// no remainder by 5 and inverts; -4 does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, GasInversionTable,
    ::testing::Values(InversionCase{52, 52, false, false}, InversionCase{51, 52, true, false},
                      InversionCase{52, 10, false, true}, InversionCase{52, 0, false, true},
                      InversionCase{52, -5, false, true}, InversionCase{52, -4, false, false},
                      InversionCase{1, 52, true, false}));

TEST_F(MotionTest, LoneGasParticleIsItsOwnSuccessor) {
  settings.gravity = false;
  motion.gas_rise = true;
  // Row 50 is a multiple of 5 and 51 is not, so the move must be stored before the successor's row
  // is read.
  Place(1, kX, 51);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), 50);
  EXPECT_FALSE(step_.sway_left);  // its new row 50
  EXPECT_TRUE(step_.gas_rise);    // toggled off, inverted by its own new row
}

struct DriftCase {
  bool gas_rise;
  uint16_t period;
  int16_t successor_x;
  bool old_pixel_drawn;
  int16_t y_after;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
  *os << "period " << c.period << ", successor column " << c.successor_x
      << (c.gas_rise ? ", rising" : ", sinking") << (c.old_pixel_drawn ? ", own pixel drawn" : "");
}

class DriftTable : public SimTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTable, DriftsDownWhenTheSuccessorColumnFits) {
  const DriftCase c = GetParam();
  settings.gravity = false;
  settings.drift_mode = true;
  settings.drift_period = c.period;
  motion.gas_rise = c.gas_rise;
  particles.particle_count = 3;
  Place(1, kX, kY);
  Place(2, c.successor_x, 100);
  Place(3, 20, 100);
  // In a pass the old pixel stays in the scene until DrawParticle clears it, so a particle that
  // rose to 51 cannot drift back to 52.
  if (c.old_pixel_drawn) Set(kX, kY, 255);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), c.y_after);
}

// Drift adds a row down after the gas move if the successor's column divides evenly by the period:
// sinking goes 52, 53, 54, and rising goes to 51 and back to 52. With period 4, columns 8, -8 and
// 0 fit, 7 and -7 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriftTable,
    ::testing::Values(DriftCase{false, 1, 7, false, kY + 2}, DriftCase{true, 1, 7, false, kY},
                      DriftCase{true, 1, 7, true, kY - 1}, DriftCase{false, 4, 8, false, kY + 2},
                      DriftCase{false, 4, -8, false, kY + 2}, DriftCase{false, 4, 0, false, kY + 2},
                      DriftCase{false, 4, 7, false, kY + 1},
                      DriftCase{false, 4, -7, false, kY + 1}));

TEST_F(MotionTest, NoDriftWithoutDriftMode) {
  settings.gravity = false;
  // Any column fits period 1, so only the mode being off holds back the second row.
  settings.drift_period = 1;
  Place(1, kX, kY);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), kY + 1);
}

// Without a frame, a probe of column -1 or 320 reads the neighbouring row's
// far pixel.
struct EdgeCase {
  int16_t x;
  int wrapped_x, wrapped_y;  // where the side probe lands
  bool wrapped_occupied;
  int16_t x_after;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << "column " << c.x
      << (c.wrapped_occupied ? ", wrapped pixel taken" : ", wrapped pixel free");
}

class EdgeTable : public SimTest, public ::testing::WithParamInterface<EdgeCase> {};

// Column 320 of row 52 has offset 52 * 320 + 320, the same as (0, 53), and column -1 that of (319,
// 51). If that pixel is free, the particle's column becomes 320 or -1 and its row stays; the
// coordinates do not wrap.
TEST_P(EdgeTable, SideProbeWrapsIntoTheNeighbouringRow) {
  const EdgeCase c = GetParam();
  settings.gravity = false;
  Set(c.x, kY - 1);
  Set(c.x, kY + 1);
  // The side inside the picture is walled.
  Set(c.x == 0 ? 1 : 318, kY);
  if (c.wrapped_occupied) Set(c.wrapped_x, c.wrapped_y);
  Place(1, c.x, kY);
  BeginStep(1);
  MoveParticle(step_);
  EXPECT_EQ(X(1), c.x_after);
  EXPECT_EQ(Y(1), kY);
}

INSTANTIATE_TEST_SUITE_P(Columns, EdgeTable,
                         ::testing::Values(EdgeCase{319, 0, kY + 1, true, 319},
                                           EdgeCase{319, 0, kY + 1, false, 320},
                                           EdgeCase{0, 319, kY - 1, true, 0},
                                           EdgeCase{0, 319, kY - 1, false, -1}));

TEST_F(MotionTest, ReadsAboveThePictureAreObstacles) {
  settings.gravity = false;
  motion.gas_rise = true;
  // Blocks the way down, or the particle would sink to row 1 after failing to rise.
  Set(kX, 1);
  Place(1, kX, 0);
  BeginStep(1);
  Vertical();
  EXPECT_EQ(Y(1), 0);
  EXPECT_TRUE(step_.hit);
}

}  // namespace
}  // namespace tw::testing
