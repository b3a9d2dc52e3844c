// SPDX-License-Identifier: MIT
#include "sim/particle_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "sim_fixture.h"

namespace tw::testing {
namespace {

// Pins the numbers the particle store must give: the count read from a typed line, start
// positions, and what reset, add, remove and successor do to the live particles. Tests of the
// store set the shared particles.particle_count and place particles by hand, call one operation,
// then read positions, heat and pixels back through the fixture. Particles are numbered from 1,
// and those up to the count are live. Table tests take their inputs and expected results from
// small case structs.
struct PromptCase {
  std::string line;
  // Odd in every case: an even entry goes up by one (2 gives 3), a larger one stops at 10001, and
  // a line without a usable number gives 1001.
  int16_t count;
};

// GoogleTest finds this overload through the argument's namespace and names a failing case with
// it; otherwise it would dump the struct's bytes.
void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

class PromptTable : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptTable, LineGivesCount) {
  EXPECT_EQ(ParticleCountFromLine(GetParam().line), GetParam().count)
      << '"' << GetParam().line << '"';
}

// The low 16 bits decide, read as signed: 65537 is 0x10001 and gives 1, 98303 is 0x17FFF and gives
// 32767, capped to 10001, while 98304 is 0x18000, negative, and gives 1001. Leading blanks are
// skipped, but a trailing one spoils the number.
INSTANTIATE_TEST_SUITE_P(
    Entries, PromptTable,
    ::testing::Values(PromptCase{"", 1001}, PromptCase{"0", 1001}, PromptCase{"1", 1},
                      PromptCase{"2", 3}, PromptCase{"1000", 1001}, PromptCase{"10000", 10001},
                      PromptCase{"20000", 10001}, PromptCase{" 12", 13}, PromptCase{"12 ", 1001},
                      PromptCase{"+7", 7}, PromptCase{"12abc", 1001}, PromptCase{"65537", 1},
                      // Negative low 16 bits count as no entry.
                      PromptCase{"-5", 1001}, PromptCase{"-1", 1001}, PromptCase{"32768", 1001},
                      PromptCase{"65535", 1001}, PromptCase{"98304", 1001},
                      PromptCase{"98303", 10001},
                      // Hex after "$", either case.
                      PromptCase{"$10", 17}, PromptCase{"$ff", 255}, PromptCase{"$FF", 255},
                      PromptCase{"-$1", 1001}, PromptCase{"$10001", 1}, PromptCase{"$", 1001},
                      PromptCase{"$g", 1001}, PromptCase{"12$", 1001},
                      // A sign with no digit, two signs, and blanks only.
                      PromptCase{"+", 1001}, PromptCase{"-", 1001}, PromptCase{"+-3", 1001},
                      PromptCase{"   ", 1001},
                      // The signed 32-bit range: 0x7FFF0001 and -0x7FFFFFFF have the low
                      // word 1; 2147549185 (0x80010001) and -2147549183 would too, but
                      // lie outside the range.
                      PromptCase{"2147418113", 1}, PromptCase{"2147483648", 1001},
                      PromptCase{"-2147483647", 1}, PromptCase{"2147549185", 1001},
                      PromptCase{"-2147549183", 1001}, PromptCase{"$7FFF0001", 1},
                      PromptCase{"$80000001", 1001}, PromptCase{"99999999999999999999", 1001}));

TEST(PromptLine, OnlyTheFirst255CharactersCount) {
  // 254 blanks then "7": the 255th character is the digit.
  EXPECT_EQ(ParticleCountFromLine(std::string(254, ' ') + "7"), 7);
  // 255 blanks then "7": the digit is cut off, leaving blanks only.
  EXPECT_EQ(ParticleCountFromLine(std::string(255, ' ') + "7"), 1001);
  // Letters beyond the 255th character do not spoil the number.
  EXPECT_EQ(ParticleCountFromLine(std::string(252, ' ') + "123" + "xyz"), 123);
}

using StoreTest = SimTest;

TEST_F(StoreTest, SeedingFillsTheLiquidBlockRowByRowAndDrawsNothing) {
  SeedParticles(10001, 0);
  struct Expect {
    int16_t i, x, y;
  };
  // The block is 30 columns by 10 rows: x = 100 + i mod 30, y = 10 + (i div 30) mod 10. Particle
  // 300 starts again at the top row, and 10001 gives 11 and 333 mod 10 = 3, so (111, 13).
  for (const Expect e : {Expect{1, 101, 10}, Expect{29, 129, 10}, Expect{30, 100, 11},
                         Expect{299, 129, 19}, Expect{300, 100, 10}, Expect{10001, 111, 13}}) {
    EXPECT_EQ(X(e.i), e.x) << e.i;
    EXPECT_EQ(Y(e.i), e.y) << e.i;
    EXPECT_EQ(Heat(e.i), 18) << e.i;
  }
  EXPECT_EQ(*scene_, Screen{});
  EXPECT_EQ(*display_, Screen{});
}

TEST_F(StoreTest, FireSeedingStartsAtTheGivenColumnAndMayPassTheLastColumn) {
  settings.fire_mode = true;
  SeedParticles(60, 315);
  struct Expect {
    int16_t i, x, y;
  };
  // In fire mode the block is 10 columns by 5 rows from the given column: particle 49 lands at 315
  // + 9 = 324, row 14, and 50 is back on row 10. Columns above 319 are kept, not clipped.
  for (const Expect e : {Expect{1, 316, 10}, Expect{9, 324, 10}, Expect{10, 315, 11},
                         Expect{49, 324, 14}, Expect{50, 315, 10}, Expect{60, 315, 11}}) {
    EXPECT_EQ(X(e.i), e.x) << e.i;
    EXPECT_EQ(Y(e.i), e.y) << e.i;
  }
}

TEST_F(StoreTest, SeedingOnlyTouchesTheFirstNAndNothingBelowOne) {
  // Particle 4 lies just past the three seeded, so a loop running one too far would move it to
  // column 104 and change its heat.
  Place(4, 7, 7, 3);
  SeedParticles(3, 0);
  EXPECT_EQ(X(3), 103);
  EXPECT_EQ(X(4), 7);
  EXPECT_EQ(Heat(4), 3);
  SeedParticles(0, 0);
  SeedParticles(-5, 0);
  EXPECT_EQ(X(4), 7);
}

TEST_F(StoreTest, ResetErasesTheLiveParticlesAndReseedsThem) {
  particles.particle_count = 3;
  Place(1, 10, 10);
  Place(2, 20, 20, 5);
  Place(3, 30, 30);
  Place(4, 40, 40);
  for (int v = 10; v <= 40; v += 10) Set(v, v, 28);
  ResetParticles(0);
  EXPECT_EQ(Scene(10, 10), 0);
  EXPECT_EQ(Scene(30, 30), 0);
  EXPECT_EQ(Display(30, 30), 0);
  EXPECT_EQ(Scene(40, 40), 28);  // parked, untouched
  // Reseeding gives 100 + 2 and replaces the heat of 5 with the starting 18.
  EXPECT_EQ(X(2), 102);
  EXPECT_EQ(Heat(2), 18);
  EXPECT_EQ(X(4), 40);
}

struct AddCase {
  int16_t before;
  int16_t after;
  // False where the count still grows, or is already full, but the particles past the old count
  // keep their places.
  bool new_positions;
};

void PrintTo(const AddCase& c, std::ostream* os) {
  *os << "adding at " << c.before;
}

// Uses WithParamInterface because SimTest is already a test fixture; TestWithParam would bring in
// a second Test base.
class AddTable : public SimTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTable, CountAndPositions) {
  const AddCase c = GetParam();
  // Column 7, row 3 lies outside the block where added particles go, so a particle that was moved
  // can be told from one that was not.
  for (int i = 1; i <= kParticleCapacity; ++i) Place(static_cast<int16_t>(i), 7, 3, 9);
  particles.particle_count = c.before;
  AddParticles();
  EXPECT_EQ(particles.particle_count, c.after);
  // The bound keeps the check inside the store when fewer than 100 places remain above the old
  // count.
  for (int i = c.before + 1; i <= std::min(c.before + 100, kParticleCapacity); ++i) {
    const auto p = static_cast<int16_t>(i);
    // Adding sets no heat: the 9 from before survives even where the position is new.
    EXPECT_EQ(Heat(p), 9) << i;
    if (c.new_positions) {
      EXPECT_GE(X(p), 100) << i;
      EXPECT_LE(X(p), 149) << i;
      EXPECT_GE(Y(p), 10) << i;
      EXPECT_LE(Y(p), 19) << i;
    } else {
      EXPECT_EQ(X(p), 7) << i;
      EXPECT_EQ(Y(p), 3) << i;
    }
  }
  // The last particle that was already live must not move.
  EXPECT_EQ(X(c.before), 7);
}

INSTANTIATE_TEST_SUITE_P(Counts, AddTable,
                         ::testing::Values(AddCase{1, 101, true}, AddCase{1001, 1101, true},
                                           AddCase{9899, 9999, true}, AddCase{9901, 10001, false},
                                           AddCase{10001, 10001, false}));

TEST_F(StoreTest, AddedParticlesFrom1001FallInRows13And14) {
  particles.particle_count = 1001;
  AddParticles();
  // The row is 10 + (i div (m div 4)) mod 10 with m = 1101, so m div 4 = 275: 1002 div 275 = 3
  // gives row 13, and 1100 div 275 = 4 gives row 14.
  for (int16_t i = 1002; i <= 1101; ++i) EXPECT_EQ(Y(i), i < 1100 ? 13 : 14) << i;
  // m = 1101: column ((1101 div i) + i) mod 50 + 100.
  EXPECT_EQ(X(1002), (1 + 1002) % 50 + 100);
  EXPECT_EQ(X(1101), (1 + 1101) % 50 + 100);
}

TEST_F(StoreTest, AddedAt9899ThePositionsFollowTheFormula) {
  particles.particle_count = 9899;
  AddParticles();
  // m = 9999, m div 4 = 2499.
  EXPECT_EQ(X(9900), (1 + 9900) % 50 + 100);
  // 9900 div 2499 = 3, so row 13.
  EXPECT_EQ(Y(9900), 9900 / 2499 % 10 + 10);
  EXPECT_EQ(X(9999), (1 + 9999) % 50 + 100);
}

struct RemoveCase {
  int16_t before;
  int16_t after;
  int16_t first_erased;  // 0: none
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
  *os << "removing at " << c.before;
}

class RemoveTable : public SimTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTable, CountAndErasing) {
  const RemoveCase c = GetParam();
  // Every particle on its own pixel, drawn.
  for (int i = 1; i <= 200; ++i) {
    // One particle per column on row 50, so each cleared pixel tells which particle was erased.
    Place(static_cast<int16_t>(i), static_cast<int16_t>(i), 50);
    Set(i, 50, 28);
    (*display_)[Offset(i, 50)] = 28;
  }
  particles.particle_count = c.before;
  RemoveParticles();
  EXPECT_EQ(particles.particle_count, c.after);
  for (int i = 1; i <= 200; ++i) {
    // The erased particles are the ones above the new count: 107 down to 7 clears 8 to 107, and
    // the parked ones beyond 107 keep their pixels.
    const bool erased = c.first_erased != 0 && i >= c.first_erased && i <= c.before;
    EXPECT_EQ(Scene(i, 50), erased ? 0 : 28) << i;
    EXPECT_EQ(Display(i, 50), erased ? 0 : 28) << i;
  }
}

// Counts of 103 and more drop by 100. At 101 or below nothing is erased and the count becomes 101,
// even when it was lower, as with 1 and 99.
INSTANTIATE_TEST_SUITE_P(Counts, RemoveTable,
                         ::testing::Values(RemoveCase{107, 7, 8}, RemoveCase{105, 5, 6},
                                           RemoveCase{103, 3, 4}, RemoveCase{101, 101, 0},
                                           RemoveCase{99, 101, 0}, RemoveCase{1, 101, 0},
                                           RemoveCase{199, 99, 100}));

TEST_F(StoreTest, RemoveAtTheFullCountErasesTheLastHundred) {
  particles.particle_count = 10001;
  for (int i = 1; i <= kParticleCapacity; ++i) Place(static_cast<int16_t>(i), 5, 5);
  // 9902 is the first particle removed and 9901 the last kept, so their separate pixels show
  // exactly where the erasing starts.
  Place(9902, 60, 60);
  Place(9901, 61, 61);
  Set(60, 60, 28);
  Set(61, 61, 28);
  RemoveParticles();
  EXPECT_EQ(particles.particle_count, 9901);
  EXPECT_EQ(Scene(60, 60), 0);
  EXPECT_EQ(Scene(61, 61), 28);
}

TEST_F(StoreTest, SuccessorWrapsToParticleOneAfterTheLast) {
  particles.particle_count = 1001;
  EXPECT_EQ(Successor(1), 2);
  EXPECT_EQ(Successor(1000), 1001);
  // The wrap follows the live count, not the capacity.
  EXPECT_EQ(Successor(1001), 1);
  EXPECT_EQ(Successor(Successor(1000)), 1);
  particles.particle_count = 1;
  // A single live particle is its own successor.
  EXPECT_EQ(Successor(1), 1);
}

}  // namespace
}  // namespace tw::testing
