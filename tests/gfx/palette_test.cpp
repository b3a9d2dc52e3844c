// SPDX-License-Identifier: MIT
#include "gfx/palette.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <string>

#include "gfx/screen.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "stop_status.h"
#include "support/fresh_program.h"
#include "support/replay_runner.h"

namespace tw {
namespace {

using testing::StopStatus;

// The members are ints, not bytes, so that arithmetic needs no casts and a failed check prints
// numbers instead of characters. EXPECT_EQ needs both the defaulted comparison and the stream
// operator below.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// An entry is three consecutive bytes, red first: entry 35 is read from bytes 105, 106 and 107.
Rgb EntryOf(const Palette& palette, int index) {
  const auto i = static_cast<std::size_t>(3 * index);
  return {palette[i], palette[i + 1], palette[i + 2]};
}

// Reads back what was sent to the platform's registers, which is separate from
// palette_state.palette: a test can see one change while the other stays.
Rgb Register(int index) {
  const uint8_t* rgb = platform::PaletteRegisters() + 3 * index;
  return {rgb[0], rgb[1], rgb[2]};
}

struct NamedEntry {
  int index;
  Rgb colour;
};

// Covers each index that IsFire accepts, so a change to the range has to be made in both places.
const NamedEntry kFireTable[] = {
    {32, {63, 63, 2}}, {33, {62, 50, 1}}, {34, {62, 40, 0}}, {35, {63, 28, 0}},
    {36, {58, 17, 0}}, {37, {50, 11, 0}}, {38, {46, 6, 0}},  {39, {36, 4, 0}},
    {40, {26, 2, 0}},  {41, {22, 2, 0}},  {42, {2, 2, 0}},
};

// These indices all lie above the grey ramp and outside the fire range, so they never compete with
// either.
const NamedEntry kNamedTable[] = {
    {70, {63, 39, 15}}, {82, {15, 39, 63}}, {83, {15, 27, 63}},
    {149, {39, 27, 3}}, {150, {39, 39, 3}}, {248, {63, 22, 3}},
};

bool IsFire(int index) {
  return index >= 32 && index <= 42;
}

// Bytes that differ from their neighbours and go above 63.
std::string PatternBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // The step of 7 is odd, so values repeat only after 256 bytes, and a palette read from a wrong
  // offset such as 0 instead of 32 does not match. Byte 36 is 255 and byte 37 wraps to 6.
  for (std::size_t n = 0; n < count; ++n) bytes[n] = static_cast<char>((n * 7 + 3) & 0xFF);
  return bytes;
}

// There is no bounds check: bytes must hold at least offset + 768 bytes, so the tests call this
// only for files long enough to load.
Palette PaletteFrom(const std::string& bytes, std::size_t offset = 0) {
  Palette palette{};
  for (std::size_t n = 0; n < palette.size(); ++n)
    palette[n] = static_cast<uint8_t>(bytes[offset + n]);
  return palette;
}

class PaletteTest : public testing::FreshProgramTest {
 protected:
  testing::ReplayDir dir_;
};

// The default palette's table: a grey ramp over 0..63, the fire colours over
// 32..42, six named colours, black elsewhere.
Rgb DefaultEntry(int index) {
  // The tables are searched before the ramp because the fire indices lie within 0..63: index 35
  // gives (63, 28, 0), not grey 35.
  for (const NamedEntry& e : kFireTable) {
    if (e.index == index) return e.colour;
  }
  for (const NamedEntry& e : kNamedTable) {
    if (e.index == index) return e.colour;
  }
  return index < 64 ? Rgb{index, index, index} : Rgb{0, 0, 0};
}

TEST_F(PaletteTest, DefaultPaletteIsGreyRampNamedColoursAndFireColours) {
  BuildDefaultPalette();
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(EntryOf(palette_state.palette, i), DefaultEntry(i)) << "entry " << i;
  // Literal values at the edges of the ranges, so that a mistake in DefaultEntry itself cannot go
  // unnoticed: 31 is the last grey before the fire colours, 64 the first entry after the ramp.
  EXPECT_EQ(EntryOf(palette_state.palette, 35), (Rgb{63, 28, 0}));
  EXPECT_EQ(EntryOf(palette_state.palette, 31), (Rgb{31, 31, 31}));
  EXPECT_EQ(EntryOf(palette_state.palette, 64), (Rgb{0, 0, 0}));
  EXPECT_EQ(EntryOf(palette_state.palette, 255), (Rgb{0, 0, 0}));
}

TEST_F(PaletteTest, FireColoursReplaceOnlyEntries32To42OfAFilePalette) {
  const std::string bytes = PatternBytes(768);
  dir_.WriteFile("aa.col", bytes);
  LoadPaletteFile(dir_.PathOf("aa.col"), palette_state.palette);
  // Has to follow the load, which fills the whole palette and would overwrite the fire colours.
  SetFirePalette();
  const Palette from_file = PaletteFrom(bytes);
  for (int i = 0; i < 256; ++i) {
    const Rgb expected = IsFire(i) ? DefaultEntry(i) : EntryOf(from_file, i);
    EXPECT_EQ(EntryOf(palette_state.palette, i), expected) << "entry " << i;
  }
}

TEST_F(PaletteTest, SetPaletteProgramsEveryRegisterKeepingSixBits) {
  // Gives every register a known earlier colour. Neighbouring pattern bytes differ by 7, so no
  // expected colour equals (1, 2, 3) and a skipped register shows.
  for (int i = 0; i < 256; ++i) SetDacEntry(static_cast<uint8_t>(i), 1, 2, 3);
  const Palette palette = PaletteFrom(PatternBytes(768));
  SetPalette(palette);
  for (int i = 0; i < 256; ++i) {
    const Rgb sent = EntryOf(palette, i);
    // Entry 3 holds 66, 73, 80 and must arrive as 2, 9, 16: the top two bits are dropped, not
    // clamped to 63.
    EXPECT_EQ(Register(i), (Rgb{sent.red & 63, sent.green & 63, sent.blue & 63}))
        << "register " << i;
  }
}

// A status of 0 is only this table's mark for success; the tests then expect kDidNotStop from
// StopStatus.
struct FileCase {
  const char* what;
  std::size_t size;
  int status;  // 0: loads
};

TEST_F(PaletteTest, PaletteFileIsItsFirst768Bytes) {
  const FileCase cases[] = {
      {"exactly a palette", 768, 0},
      {"longer: the tail is ignored", 1000, 0},
      {"one byte short", 767, kStatusShortRead},
      {"empty", 0, kStatusShortRead},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = PatternBytes(c.size);
    dir_.WriteFile("aa.col", bytes);
    Palette palette{};
    const int status = StopStatus([&] { LoadPaletteFile(dir_.PathOf("aa.col"), palette); });
    if (c.status == 0) {
      EXPECT_EQ(status, testing::kDidNotStop);
      EXPECT_EQ(palette, PaletteFrom(bytes));
    } else {
      EXPECT_EQ(status, c.status);
    }
  }
}

// The palette's 768 bytes end exactly where the 800-byte header does, so a file of 799 bytes
// already falls short.
TEST_F(PaletteTest, ImagePaletteIsTheHeaderFromOffset32) {
  const FileCase cases[] = {
      {"bare header", 800, 0},
      {"header and rows", 800 + 320, 0},
      {"header one byte short", 799, kStatusShortRead},
      {"shorter than the offset", 20, kStatusShortRead},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have stopped the program partway, so each one starts from fresh state;
    // the fill with 0xEE comes afterwards to be what the loader finds.
    ResetProgramState();
    const std::string bytes = PatternBytes(c.size);
    dir_.WriteFile("picture.raw", bytes);
    palette_state.palette.fill(0xEE);
    const int status = StopStatus([&] { LoadPaletteFromImage(dir_.PathOf("picture.raw")); });
    if (c.status == 0) {
      EXPECT_EQ(status, testing::kDidNotStop);
      EXPECT_EQ(palette_state.palette, PaletteFrom(bytes, 32));
    } else {
      EXPECT_EQ(status, c.status);
      // The entries the file holds before its end are set; the rest are untouched.
      Palette expected{};
      expected.fill(0xEE);
      // With 799 bytes, 767 palette bytes are set and only the last blue keeps 0xEE; with 20 bytes
      // the loop never runs and the whole palette keeps it.
      for (std::size_t n = 32; n < bytes.size(); ++n)
        expected[n - 32] = static_cast<uint8_t>(bytes[n]);
      EXPECT_EQ(palette_state.palette, expected);
    }
  }
}

TEST_F(PaletteTest, MissingFilesStopWithTheHostsError) {
  EXPECT_EQ(StopStatus([&] { LoadPaletteFromImage(dir_.PathOf("absent.raw")); }), ENOENT);
  EXPECT_EQ(StopStatus([&] { LoadPaletteFile(dir_.PathOf("aa.col"), palette_state.palette); }),
            ENOENT);
}

class GlowTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    palette_state.glow_rising = true;  // as the set-up leaves them
    palette_state.glow_enabled = true;
  }
};

// The level climbs for 63 passes and falls for 63, staying at each end for a single pass: 63 at
// pass 63, 62 at pass 64, 0 at pass 126, 1 at pass 127.
TEST_F(GlowTest, Register255SwingsBetweenRedAndYellowWithPeriod126) {
  const struct {
    int pass;
    int green;
  } expected[] = {{1, 1},   {2, 2},   {62, 62}, {63, 63}, {64, 62},
                  {125, 1}, {126, 0}, {127, 1}, {128, 2}, {252, 0}};
  int pass = 0;
  for (const auto& e : expected) {
    // The pass count carries over from row to row, so the table must stay in ascending order.
    while (pass < e.pass) {
      AdvanceGlow();
      ++pass;
    }
    EXPECT_EQ(Register(255), (Rgb{63, e.green, 0})) << "pass " << e.pass;
    EXPECT_EQ(palette_state.glow_level, e.green) << "pass " << e.pass;
  }
  EXPECT_EQ(EntryOf(palette_state.palette, 255),
            (Rgb{0, 0, 0}));  // the palette itself is untouched
}

TEST_F(GlowTest, DisabledGlowAdvancesButLeavesTheRegister) {
  // A red of 5 can't come from the glow, whose red is 63, so any write to the register would show.
  SetDacEntry(255, 5, 6, 7);
  palette_state.glow_enabled = false;
  for (int pass = 0; pass < 10; ++pass) AdvanceGlow();
  EXPECT_EQ(Register(255), (Rgb{5, 6, 7}));
  EXPECT_EQ(palette_state.glow_level, 10);
  palette_state.glow_enabled = true;
  AdvanceGlow();
  // The eleventh pass shows green 11, not 1: the level kept counting while the glow was disabled.
  EXPECT_EQ(Register(255), (Rgb{63, 11, 0}));
}

class PaletteStripTest : public testing::FreshProgramTest {
 protected:
  static constexpr uint8_t kBefore = 77;

  void SetUp() override {
    FreshProgramTest::SetUp();
    scene_.fill(kBefore);
    display_.fill(kBefore);
    // Scene and display are two separate buffers owned by the fixture, so a test can tell which
    // one was drawn into.
    screens.scene_buffer = &scene_;
    screens.display = &display_;
  }

  uint8_t At(const Screen& screen, int x, int y) const {
    return screen[static_cast<std::size_t>(x + kScreenWidth * y)];
  }

  Screen scene_{};
  Screen display_{};
};

TEST_F(PaletteStripTest, RowOneHoldsThePaletteAndRowTwoEveryFifthEntry) {
  DrawPaletteStrips();
  for (const Screen* screen : {&scene_, &display_}) {
    for (int x = 0; x < kScreenWidth; ++x) {
      EXPECT_EQ(At(*screen, x, 0), kBefore) << x;
      // The column is also the colour index, so the strip ends at x = 255 and columns 256 to 319
      // keep the background.
      EXPECT_EQ(At(*screen, x, 1), x <= 255 ? x : kBefore) << x;
      EXPECT_EQ(At(*screen, x, 2), x <= 255 && x % 5 == 0 ? x : kBefore) << x;
      EXPECT_EQ(At(*screen, x, 3), kBefore) << x;
    }
    // Entry 0 is drawn like the others: its pixel becomes 0 instead of keeping 77.
    EXPECT_EQ(At(*screen, 0, 1), 0);
    EXPECT_EQ(At(*screen, 0, 2), 0);
  }
}

TEST_F(PaletteStripTest, SmoothedViewDrawsTheStripsIntoTheSceneOnly) {
  // The display pointer stays set, so it is this setting alone that must keep the strips off the
  // display.
  settings.smooth_view = true;
  DrawPaletteStrips();
  EXPECT_EQ(At(scene_, 200, 1), 200);
  EXPECT_EQ(At(scene_, 255, 2), 255);
  for (uint8_t value : display_) ASSERT_EQ(value, kBefore);
}

}  // namespace
}  // namespace tw
