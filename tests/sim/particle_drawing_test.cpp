// SPDX-License-Identifier: MIT
#include "sim/particle_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "sim/motion.h"
#include "sim_fixture.h"
#include "support/case_names.h"

namespace tw::testing {
namespace {

using ::tw::testing::PrintTo;

// Checks what DrawParticle does to the scene, the display and a particle's heat, mostly through
// tables of cases. Each test sets the mode and places the particles, calls BeginStep, then fills
// in the hit flag or old position it needs and draws. Colour depends on the particle's index, the
// settings, the hit flag and the heat; in fire mode the heat may also change by a remainder of
// another particle's column. The last test compares the lookups of those remainders with the %
// operator.
constexpr int16_t kOldX = 40;
constexpr int16_t kOldY = 40;
constexpr int16_t kX = 41;
constexpr int16_t kY = 41;
// Pixels are unsigned bytes, so -1 can never be mistaken for a colour.
constexpr int kNotDrawn = -1;

// The five flags are four settings and then the step's own hit flag; heat is the value before
// drawing.
struct DrawCase {
  const char* name;
  int16_t index;
  bool smooth, mark, color_on_hit, fire, hit;
  uint8_t heat;
  int colour;  // kNotDrawn: the new pixel stays 0
  uint8_t heat_after;
};

class DrawTable : public SimTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTable, ColourAndHeat) {
  const DrawCase& c = GetParam();
  settings.smooth_view = c.smooth;
  settings.mark_first_hundred = c.mark;
  settings.color_on_hit = c.color_on_hit;
  settings.fire_mode = c.fire;
  particles.particle_count = 200;
  // Every column that could warm the particle is 100: 100 mod 5 is 0, so a free particle keeps its
  // heat, while 100 mod 3 is 1, so a hit one below heat 12 gains 1.
  for (int16_t i = 1; i <= 200; ++i) Place(i, 100, 100);  // columns 100: no warming
  // This comes after the loop because it moves one of the particles just placed.
  Place(c.index, kX, kY, c.heat);
  // The old pixel is lit on both screens so that its erasure can be seen. The scene loses it in
  // every case, the display only outside the smoothed view.
  Set(kOldX, kOldY, 28);
  (*display_)[Offset(kOldX, kOldY)] = 28;
  BeginStep(c.index);
  step_.old_x = kOldX;
  step_.old_y = kOldY;
  step_.hit = c.hit;
  DrawParticle(step_);
  EXPECT_EQ(Scene(kOldX, kOldY), 0) << c.name;
  EXPECT_EQ(Display(kOldX, kOldY), c.smooth ? 28 : 0) << c.name;
  // A particle that is not drawn must leave its new pixel black.
  const int drawn = c.colour == kNotDrawn ? 0 : c.colour;
  EXPECT_EQ(Scene(kX, kY), drawn) << c.name;
  EXPECT_EQ(Display(kX, kY), c.smooth ? 0 : drawn) << c.name;
  EXPECT_EQ(Heat(c.index), c.heat_after) << c.name;
  // The flag must be down again after drawing, or the next particle would start as if it had hit
  // something.
  EXPECT_FALSE(step_.hit) << c.name;
}

// Particle 1 shows 255 ahead of every other rule, except in the smoothed view. Marking covers
// indices up to 101 and comes next, even in fire mode. In fire mode a hit particle shows the heat
// it had before warming: heat 0 gives 41, the colour of 0, though it ends at 1. With hit colouring
// on as well, a hit particle that is neither tracer nor marked is not drawn.
INSTANTIATE_TEST_SUITE_P(
    Rules, DrawTable,
    ::testing::Values(
        DrawCase{"tracer", 1, false, false, false, false, false, 18, 255, 18},
        DrawCase{"ordinary", 2, false, false, false, false, false, 18, 28, 18},
        DrawCase{"tracer in the smoothed view", 1, true, false, false, false, false, 18, 28, 18},
        DrawCase{"tracer marked in the smoothed view", 1, true, true, false, false, false, 18, 35,
                 18},
        DrawCase{"tracer wins over marking", 1, false, true, false, false, false, 18, 255, 18},
        DrawCase{"marked 2", 2, false, true, false, false, false, 18, 35, 18},
        DrawCase{"marked 101", 101, false, true, false, false, false, 18, 35, 18},
        DrawCase{"102 not marked", 102, false, true, false, false, false, 18, 28, 18},
        DrawCase{"hit coloured", 2, false, false, true, false, true, 18, 35, 18},
        DrawCase{"hit colouring, not hit", 2, false, false, true, false, false, 18, 28, 18},
        DrawCase{"fire, hit, heat 18", 2, false, false, false, true, true, 18, 32, 18},
        DrawCase{"fire, hit, heat 0 warms by 100 mod 3", 2, false, false, false, true, true, 0, 41,
                 1},
        DrawCase{"fire, hit, heat 11", 2, false, false, false, true, true, 11, 35, 12},
        DrawCase{"fire, hit, heat 12 stays", 2, false, false, false, true, true, 12, 35, 12},
        DrawCase{"fire, hit, smoothed", 2, true, false, false, true, true, 30, 28, 30},
        DrawCase{"fire, free, warms by 100 mod 5", 2, false, false, false, true, false, 18,
                 kNotDrawn, 18},
        DrawCase{"fire and hit colouring, hit", 2, false, false, true, true, true, 18, kNotDrawn,
                 18},
        DrawCase{"fire and hit colouring, tracer", 1, false, false, true, true, true, 18, 255, 18},
        DrawCase{"fire and hit colouring, marked", 50, false, true, true, true, true, 18, 35, 18}),
    NameFromCase{});

struct HeatColourCase {
  std::vector<int> heats;
  int colour;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a case, in place of the
// object's raw bytes.
void PrintTo(const HeatColourCase& c, std::ostream* os) {
  *os << "colour " << c.colour;
}

class HeatColourTable : public SimTest, public ::testing::WithParamInterface<HeatColourCase> {};

TEST_P(HeatColourTable, BlockedFireParticleShowsItsHeat) {
  settings.fire_mode = true;
  // Three particles make particle 1 the successor of the last one. As 99 mod 3 is 0, the heat
  // under test gains nothing.
  particles.particle_count = 3;
  Place(1, 99, 99);  // particle 3's successor; its column only warms
  for (const int heat : GetParam().heats) {
    // Particle 3: not the tracer, so the heat colour shows.
    Place(3, kX, kY, static_cast<uint8_t>(heat));
    BeginStep(3);
    step_.hit = true;
    DrawParticle(step_);
    EXPECT_EQ(Scene(kX, kY), GetParam().colour) << heat;
  }
}

// The colour is 32 plus half the distance of the heat from 18, rounded down, so hotter and cooler
// particles share colours. Heat 25 is 7 away and gives 32 + 3 = 35, as does heat 11; heat 0 is 18
// away and gives 41.
INSTANTIATE_TEST_SUITE_P(
    Heats, HeatColourTable,
    ::testing::Values(HeatColourCase{{17, 18, 19}, 32}, HeatColourCase{{15, 16, 20, 21}, 33},
                      HeatColourCase{{13, 14, 22, 23}, 34}, HeatColourCase{{11, 12, 24, 25}, 35},
                      HeatColourCase{{9, 10, 26, 27}, 36}, HeatColourCase{{7, 8, 28, 29}, 37},
                      HeatColourCase{{5, 6, 30, 31}, 38}, HeatColourCase{{3, 4, 32, 33}, 39},
                      HeatColourCase{{1, 2, 34, 35}, 40}, HeatColourCase{{0}, 41}));

// The three columns belong to particles 1 to 3, the only live ones, so successors wrap round
// within them.
struct WarmCase {
  const char* name;
  int16_t index;
  bool hit;
  uint8_t heat;
  int16_t column_of_1, column_of_2, column_of_3;
  uint8_t heat_after;
};

class WarmTable : public SimTest, public ::testing::WithParamInterface<WarmCase> {};

TEST_P(WarmTable, FromTheSuccessorColumns) {
  const WarmCase& c = GetParam();
  settings.fire_mode = true;
  particles.particle_count = 3;
  Place(1, c.column_of_1, 100);
  Place(2, c.column_of_2, 100);
  Place(3, c.column_of_3, 100);
  // The heat is set directly, after Place, which can also set a heat.
  particles.particle_heat[static_cast<std::size_t>(c.index)] = c.heat;
  BeginStep(c.index);
  step_.old_x = 10;
  step_.old_y = 10;
  step_.hit = c.hit;
  DrawParticle(step_);
  EXPECT_EQ(Heat(c.index), c.heat_after) << c.name;
}

// A hit particle adds the next particle's column mod 3, a free one the column of the particle two
// places on mod 5, both wrapping past the last. Free particle 2 of 3 thus takes particle 1's
// column: 103 mod 5 is 3, and 20 becomes 23. The limit is tested before adding, so 31 can still
// reach 35. A negative column gives a negative remainder: 2 - 4 wraps to 254 in the byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarmTable,
    ::testing::Values(
        WarmCase{"hit: successor column mod 3", 2, true, 5, 0, 0, 104, 7},
        WarmCase{"hit, last: particle 1's column", 3, true, 5, 104, 0, 0, 7},
        WarmCase{"the tracer is drawn and never warms", 1, false, 20, 0, 0, 104, 20},
        WarmCase{"free, next to last: particle 1's column", 2, false, 20, 103, 0, 0, 23},
        WarmCase{"free, last: particle 2's column", 3, false, 20, 0, 104, 0, 24},
        WarmCase{"free at 31 still warms", 2, false, 31, 104, 0, 0, 35},
        WarmCase{"free at 32 does not warm", 2, false, 32, 104, 0, 0, 32},
        WarmCase{"negative column cools, wrapping below 0", 2, true, 0, 0, 0, -1, 255},
        WarmCase{"negative column mod 5", 3, false, 2, 0, -4, 0, 254}),
    NameFromCase{});

TEST_F(SimTest, ParticlesOffThePictureAreNotDrawn) {
  particles.particle_count = 2;
  // Column 320 is one past the right edge. Taken as a plain offset, 320 + 320 * 50 is column 0 of
  // row 51, so a check of the offset alone would let the pixel through.
  Place(2, 320, 50);
  BeginStep(2);
  step_.old_x = 319;
  step_.old_y = 50;
  // The old pixel is on the picture and must still be erased, so the whole scene ends black.
  Set(319, 50, 28);
  DrawParticle(step_);
  Screen black{};
  EXPECT_EQ(*scene_, black);
  EXPECT_EQ(*display_, black);
}

// The warming's remainders of a successor's column, looked up on the
// picture, against the remainder itself for every column a particle can
// hold, negative and off-picture ones included.
TEST(ColumnRemainders, AgreeWithTheRemainderForEveryColumn) {
  int wrong = 0;
  // The counter is an int because an int16_t could never exceed INT16_MAX and end the loop.
  for (int x = INT16_MIN; x <= INT16_MAX; ++x) {
    const auto column = static_cast<int16_t>(x);
    // In C++ the remainder takes the sign of the dividend, so column -4 must give -1 for 3 and -4
    // for 5.
    if (ColumnMod3(column) != x % 3 || ColumnMod5(column) != x % 5) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace tw::testing
