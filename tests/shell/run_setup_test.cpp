// SPDX-License-Identifier: MIT
// The run's set-up and its first frames end to end: every setting's start
// value, the drawn frame, the seeding of all 10001 slots, and what the first
// frames do to the picture.
#include "shell/run_setup.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/host.h"
#include "shell/program_state.h"
#include "sim/particle_store.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

// Checks the particle-count prompt in process, and the set-up and first frames through replayed
// runs that leave state dumps. LineHost answers each console read with one fixed line. DefaultRun
// replays a single script for the whole suite, and its tests only read the dumps it left, so they
// share one result and can run in any order. The RunSetUp tests each make their own ReplayDir,
// because their background and palette files must be in place before the run starts.
class LineHost final : public platform::Host {
 public:
  explicit LineHost(std::string line) : line_(std::move(line)) {}
  int ReadLine(std::string& line) override {
    line = line_;
    return 0;
  }

 private:
  std::string line_;
};

TEST(PromptConsole, WritesTheQuestionWithoutLineEndAndSetsTheCount) {
  ResetProgramState();
  LineHost host(" 12");
  // The active host is a global pointer to this local object, so it is cleared again below, before
  // the object goes out of scope.
  platform::SetActiveHost(&host);
  ::testing::internal::CaptureStdout();
  AskParticleCount();
  const std::string out = ::testing::internal::GetCapturedStdout();
  platform::SetActiveHost(nullptr);
  EXPECT_EQ(out, "Amount of moleculae (max 10000, ENTER=1000) ?");
  // The count is not simply the typed number: " 12" has to give 13, while DefaultRun types 1001
  // and expects 1001. The leading blank must not spoil the number either.
  EXPECT_EQ(particles.particle_count, 13);
}

constexpr uint8_t kFrameColour = 30;

// Dumps at boundaries 1, 2, 50 and 500 of one default run with 1001 particles.
class DefaultRun : public ::testing::Test {
 protected:
  // Static because the test framework calls it once, before a fixture object exists. The dump at
  // boundary n shows the state after n - 1 frames, so b1.bin is set-up alone and b2.bin is one
  // frame later.
  static void SetUpTestSuite() {
    dir_ = new ReplayDir;
    result_ = dir_->Run(
        "type 1001\nat 1 dump b1.bin\nat 2 dump b2.bin\nat 50 dump b50.bin\nat 500 dump "
        "b500.bin\n");
  }
  // The directory has to outlive every test of the suite, since Load reads the dump files from it
  // on demand.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static Dump Load(const char* name) { return Dump(dir_->ReadFile(name)); }

  static ReplayDir* dir_;
  static ReplayResult result_;
};

ReplayDir* DefaultRun::dir_ = nullptr;
ReplayResult DefaultRun::result_;

TEST_F(DefaultRun, EndsNormally) {
  EXPECT_EQ(result_.status, 0);
  EXPECT_EQ(result_.err, "");
}

// under_cursor starts as the frame's colour because the previous cursor position is (0, 0), a
// corner of the frame: the first cursor step puts that colour back there. A glow_level of 0 shows
// that no frame has run yet.
TEST_F(DefaultRun, SetUpGivesEverySettingItsStartValue) {
  const Dump d = Load("b1.bin");
  ASSERT_TRUE(d.valid());
  struct Expected {
    const char* name;
    int32_t value;
  } values[] = {
      {"particle_count", 1001},
      {"running", 1},
      {"gravity", 1},
      {"boil_mode", 0},
      {"fire_mode", 0},
      {"drift_mode", 0},
      {"drift_period", 4},
      {"smooth_view", 0},
      {"color_on_hit", 0},
      {"mark_first_hundred", 0},
      {"glow_enabled", 1},
      {"glow_rising", 1},
      {"glow_level", 0},
      {"sway_left", 1},
      {"gas_rise", 0},
      {"sound_on", 0},
      {"cursor_x", 150},
      {"cursor_y", 100},
      {"prev_cursor_x", 0},
      {"prev_cursor_y", 0},
      {"under_cursor", kFrameColour},
      {"draw_pressed", 0},
      {"erase_pressed", 0},
      {"line_start_x", 0},
      {"line_start_y", 0},
      {"mouse_moves_cursor", 1},
      {"mouse_byte_index", 0},
      {"graphics_active", 1},
  };
  for (const Expected& e : values) EXPECT_EQ(d.value(e.name), e.value) << e.name;
}

TEST_F(DefaultRun, SetUpDrawsTheFrameAndShowsAndCopiesIt) {
  const Dump d = Load("b1.bin");
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 200; ++y) {
      // The frame is one pixel wide. Everything within it must still be 0, as the particles are
      // seeded at this point but not yet drawn.
      const bool edge = x == 0 || x == 319 || y == 0 || y == 199;
      ASSERT_EQ(d.scene(x, y), edge ? kFrameColour : 0) << x << "," << y;
      ASSERT_EQ(d.display(x, y), d.scene(x, y)) << x << "," << y;
      ASSERT_EQ(d.image(x, y), d.scene(x, y)) << x << "," << y;
    }
  }
}

TEST_F(DefaultRun, SetUpSeedsAllSlotsInTheBlockWithHeat18) {
  const Dump d = Load("b1.bin");
  // All 10001 slots are seeded, not just the 1001 live ones. The block is 30 wide and 10 high, so
  // slots 300 apart share a place.
  for (int i = 1; i <= 10001; ++i) {
    ASSERT_EQ(d.x(i), 100 + i % 30) << i;
    ASSERT_EQ(d.y(i), 10 + (i / 30) % 10) << i;
    ASSERT_EQ(d.heat(i), 18) << i;
  }
  // The last slot in plain numbers: 10001 % 30 is 11, giving x = 111, and 10001 / 30 is 333, whose
  // last digit gives y = 13.
  EXPECT_EQ(d.x(10001), 111);
  EXPECT_EQ(d.y(10001), 13);
}

TEST_F(DefaultRun, SetUpProgramsTheDefaultPalette) {
  const Dump d = Load("b1.bin");
  EXPECT_EQ(d.palette(35, 0), 63);
  EXPECT_EQ(d.palette(35, 1), 28);
  EXPECT_EQ(d.palette(35, 2), 0);
  EXPECT_EQ(d.palette(31, 1), 31);
  EXPECT_EQ(d.palette(70, 0), 63);
  // Red of entry 255 is 0 at set-up; once frames run, GlowFollowsTheFramesRun expects 63 in the
  // display's register.
  EXPECT_EQ(d.palette(255, 0), 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(d.dac(i / 3, i % 3), d.palette(i / 3, i % 3)) << i;
}

// Every particle-coloured pixel inside the frame stands where a live particle is:
// a particle's old place is always erased before it is drawn anew.
void ExpectParticlePixelsOnlyAtParticles(const Dump& d, int count) {
  std::vector<bool> occupied(320 * 200, false);
  // Coordinates are used as an index without a check, so count may only cover particles that are
  // inside the 320 by 200 picture.
  for (int i = 1; i <= count; ++i) occupied[static_cast<std::size_t>(d.x(i) + 320 * d.y(i))] = true;
  // Rows 1 and 2 are left out because the palette strips there show colours 28 and 255 without any
  // particle. Row 199 and the outer columns belong to the frame.
  for (int y = 3; y < 199; ++y) {
    for (int x = 1; x < 319; ++x) {
      const uint8_t colour = d.display(x, y);
      // 28 is an ordinary particle and 255 the tracer. The check runs one way only: a particle's
      // place showing some other colour is not reported.
      if (colour != 28 && colour != 255) continue;
      EXPECT_TRUE(occupied[static_cast<std::size_t>(x + 320 * y)]) << x << "," << y;
    }
  }
}

TEST_F(DefaultRun, FirstFrameShowsTheParticlesInTheSeedingBlock) {
  const Dump d = Load("b2.bin");
  EXPECT_EQ(d.scene(0, 0), kFrameColour);  // the cursor step restored the corner
  EXPECT_EQ(d.scene(150, 100), 70);        // the marker
  EXPECT_EQ(d.value("prev_cursor_x"), 150);
  for (int i = 1; i <= 1001; ++i) {
    // One pass moves a particle at most one pixel down and one across.
    EXPECT_LE(std::abs(d.x(i) - (100 + i % 30)), 1) << i;
    EXPECT_LE(std::abs(d.y(i) - (10 + (i / 30) % 10)), 1) << i;
  }
  // Slots above the particle count must keep their seeded places while the live ones move.
  for (int i = 1002; i <= 10001; ++i) {
    ASSERT_EQ(d.x(i), 100 + i % 30) << "parked " << i;
    ASSERT_EQ(d.y(i), 10 + (i / 30) % 10) << "parked " << i;
  }
  ExpectParticlePixelsOnlyAtParticles(d, 1001);
}

TEST_F(DefaultRun, PaletteStripsAreDrawnEveryFrame) {
  const Dump d = Load("b2.bin");
  for (int k = 0; k < 256; ++k) ASSERT_EQ(d.scene(k, 1), k) << k;
  // The second strip has one pixel in every five, coloured by its own column, so the last is 5 *
  // 51 = 255. The columns between stay 0.
  for (int k = 0; k < 52; ++k) ASSERT_EQ(d.scene(5 * k, 2), 5 * k) << k;
  EXPECT_EQ(d.scene(1, 2), 0);
  // Both strips begin with colour 0 at column 0, which overwrites the frame there in rows 1 and 2;
  // row 3 is the first to keep it.
  EXPECT_EQ(d.scene(0, 1), 0);  // cleared out of the frame's left edge
  EXPECT_EQ(d.scene(0, 2), 0);
  EXPECT_EQ(d.scene(0, 3), kFrameColour);
}

// b500.bin follows 499 frames. Three full cycles of 126 take 378 of them, leaving 121, and 126 -
// 121 = 5 on the way down.
TEST_F(DefaultRun, GlowFollowsTheFramesRun) {
  // After n frames the level is n for n <= 63, then falls to 0 at 126.
  struct Case {
    const char* dump;
    int level;
    int rising;
  } cases[] = {{"b2.bin", 1, 1}, {"b50.bin", 49, 1}, {"b500.bin", 5, 0}};
  for (const Case& c : cases) {
    const Dump d = Load(c.dump);
    EXPECT_EQ(d.value("glow_level"), c.level) << c.dump;
    EXPECT_EQ(d.value("glow_rising"), c.rising) << c.dump;
    EXPECT_EQ(d.dac(255, 0), 63) << c.dump;
    // The level is the green part of entry 255 while red stays at 63, so the glow moves between
    // red and yellow.
    EXPECT_EQ(d.dac(255, 1), c.level) << c.dump;
    EXPECT_EQ(d.dac(255, 2), 0) << c.dump;
  }
}

TEST_F(DefaultRun, ParticlesStayInsideTheFrameAndSettleOnItsFloor) {
  const Dump d = Load("b500.bin");
  int on_lower_half = 0;
  for (int i = 1; i <= 1001; ++i) {
    // y starts at 3 because rows 1 and 2 hold the palette strips. A failure here ends the test
    // before the coordinates are used as indices below.
    ASSERT_TRUE(d.x(i) >= 1 && d.x(i) <= 318 && d.y(i) >= 3 && d.y(i) <= 198) << i;
    if (d.y(i) >= 100) ++on_lower_half;
  }
  EXPECT_EQ(on_lower_half, 1001);
  ExpectParticlePixelsOnlyAtParticles(d, 1001);
  EXPECT_EQ(d.display(d.x(1), d.y(1)), 255);  // the tracer, apart from the others by now
  EXPECT_EQ(d.value("gas_rise"), 0);          // never toggled in liquid mode
}

// A palette of recognisable entries: entry i is (i % 64, (i / 4) % 64, 63 - i % 64).
std::string TestPalette() {
  std::string palette;
  for (int i = 0; i < 256; ++i) {
    // All three parts stay within 0 to 63, and no two entries are alike, so a shifted entry or
    // swapped channels would show. Entry 70, for example, is (6, 17, 57).
    palette += static_cast<char>(i % 64);
    palette += static_cast<char>((i / 4) % 64);
    palette += static_cast<char>(63 - i % 64);
  }
  return palette;
}

TEST(RunSetUp, BackgroundImageBringsItsPaletteAndSceneAndNoFrame) {
  ReplayDir dir;
  std::string pixels;
  // Only 50 of the 200 rows are supplied, so the rest of the scene has to come out as 0. Every
  // seventh pixel is 0 as well.
  for (int i = 0; i < 320 * 50; ++i) pixels += static_cast<char>(i % 7 == 0 ? 0 : i % 256);
  // A 32-byte header and the 768 palette bytes put the first pixel at offset 800.
  dir.WriteFile("scene.raw", std::string(32, 'H') + TestPalette() + pixels);
  dir.WriteFile("aa.col", std::string(768, '\x05'));  // present, and not used
  ASSERT_EQ(dir.Run("arg scene.raw\ntype 1\nat 1 dump d.bin\n").status, 0);
  const Dump d(dir.ReadFile("d.bin"));
  ASSERT_TRUE(d.valid());
  const std::string palette = TestPalette();
  for (int i = 0; i < 768; ++i) {
    ASSERT_EQ(d.palette(i / 3, i % 3), static_cast<uint8_t>(palette[static_cast<std::size_t>(i)]))
        << i;
    ASSERT_EQ(d.dac(i / 3, i % 3), d.palette(i / 3, i % 3)) << i;
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int i = x + 320 * y;
      const uint8_t expected =
          y < 50 ? static_cast<uint8_t>(pixels[static_cast<std::size_t>(i)]) : 0;
      ASSERT_EQ(d.scene(x, y), expected) << x << "," << y;
      ASSERT_EQ(d.display(x, y), expected) << x << "," << y;
    }
  }
  // The corner comes from the picture here, and its first pixel is 0, so under_cursor must not be
  // the frame's colour.
  EXPECT_EQ(d.value("under_cursor"), d.scene(0, 0));
}

TEST(RunSetUp, PaletteFileIsUsedWithoutABackground) {
  ReplayDir dir;
  // The first 768 bytes are the palette; whatever follows must neither be used nor cause an error.
  dir.WriteFile("aa.col", TestPalette() + "ignored tail");
  ASSERT_EQ(dir.Run("type 1\nat 1 dump d.bin\n").status, 0);
  const Dump d(dir.ReadFile("d.bin"));
  const std::string palette = TestPalette();
  for (int i = 0; i < 768; ++i) {
    ASSERT_EQ(d.palette(i / 3, i % 3), static_cast<uint8_t>(palette[static_cast<std::size_t>(i)]))
        << i;
  }
  EXPECT_EQ(d.scene(0, 0), kFrameColour);  // the frame is still drawn
}

TEST(RunSetUp, APaletteFileTooShortStopsInGraphicsMode) {
  ReplayDir dir;
  // One byte short of the 768 that 256 entries of three bytes need.
  dir.WriteFile("aa.col", std::string(767, '\x01'));
  const ReplayResult result = dir.Run("type 1\n");
  EXPECT_EQ(result.status, 100);
  EXPECT_NE(result.out.find("Runtime error 100 at reading file aa.col.\n"), std::string::npos);
}

}  // namespace
}  // namespace tw::testing
