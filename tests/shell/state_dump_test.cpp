// SPDX-License-Identifier: MIT
// The state dump's layout: its size, header and every field at its offset.
#include "shell/state_dump.h"

#include <string>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "gtest/gtest.h"
#include "input/cursor.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "sim/motion.h"
#include "sim/particle_store.h"
#include "support/fresh_program.h"
#include "support/replay_runner.h"

namespace tw {
namespace {

// Puts known values into the program's global state, encodes it with EncodeStateDump and reads the
// bytes back through testing::Dump, so the encoder and that reader must agree on each place
// tested. The fixture owns the scene and image buffers and points the global screens at them,
// while the display is the platform's frame buffer. Encode takes the state as it stands at the
// call, so a test sets its values first. The last two tests compare whole encodings or digests
// with one another instead of single fields.
class StateDumpTest : public testing::FreshProgramTest {
 protected:
  void SetUp() override {
    FreshProgramTest::SetUp();
    // These pointers lead into the test object itself, so they hold only as long as it lives.
    screens.scene_buffer = &scene_;
    screens.image_buffer = &image_;
    screens.display = reinterpret_cast<Screen*>(platform::FrameBuffer());
  }

  testing::Dump Encode(uint32_t boundary) {
    const std::vector<uint8_t> bytes = EncodeStateDump(boundary);
    return testing::Dump(std::string(bytes.begin(), bytes.end()));
  }

  Screen scene_{};
  Screen image_{};
};

TEST_F(StateDumpTest, HasTheFixedSizeAndHeader) {
  // The four bytes all differ, so an encoder and a reader that disagree on their order cannot
  // pass.
  const testing::Dump dump = Encode(0x01020304);
  EXPECT_EQ(dump.bytes().size(), kStateDumpBytes);
  EXPECT_EQ(dump.bytes().substr(0, 8), "TWDUMP1\n");
  EXPECT_EQ(dump.boundary(), 0x01020304u);
  EXPECT_TRUE(dump.valid());
}

TEST_F(StateDumpTest, ScreensPalettesAndParticlesSitAtTheirOffsets) {
  // A pixel lies at x + 320 * y: column 5 of row 7 is byte 2245, and the image's pixel below is
  // byte 63999, the last of its screen.
  scene_[5 + 320 * 7] = 11;
  image_[319 + 320 * 199] = 12;
  (*screens.display)[0] = 13;
  platform::ProgramPaletteRegister(255, 63, 62, 61);
  // The palette has three bytes an entry, so the third one of entry 70 is byte 212.
  palette_state.palette[3 * 70 + 2] = 44;
  // Particles are indexed from 1 to 10001. The -2 shows that a sign survives, the 300 that a
  // position needs more than one byte, and the 200 that heat reads back unsigned.
  particles.particle_x[1] = -2;
  particles.particle_y[10001] = 300;
  particles.particle_heat[10001] = 200;
  keyboard.key_down[0x4E] = 1;
  const testing::Dump dump = Encode(1);
  EXPECT_EQ(dump.scene(5, 7), 11);
  EXPECT_EQ(dump.image(319, 199), 12);
  EXPECT_EQ(dump.display(0, 0), 13);
  EXPECT_EQ(dump.dac(255, 0), 63);
  EXPECT_EQ(dump.dac(255, 2), 61);
  EXPECT_EQ(dump.palette(70, 2), 44);
  EXPECT_EQ(dump.x(1), -2);
  EXPECT_EQ(dump.y(10001), 300);
  EXPECT_EQ(dump.heat(10001), 200);
  EXPECT_EQ(dump.key_down(0x4E), 1);
  // The neighbouring key was never pressed, so a table shifted by one byte shows here.
  EXPECT_EQ(dump.key_down(0x4D), 0);
}

TEST_F(StateDumpTest, TrailingValuesComeInTheirOrder) {
  particles.particle_count = 1001;
  settings.drift_period = 20;
  palette_state.glow_level = 63;
  motion.gas_rise = true;
  cursor.cursor_x = 319;
  // Negative values must come back negative, while the 255 and 0xE0 below must not turn negative
  // on the way.
  cursor.prev_cursor_y = -7;
  cursor.under_cursor = 255;
  cursor.line_start_x = -3;
  keyboard.last_scan = 0xE0;
  mouse.mouse_byte_index = 2;
  screens.graphics_active = true;
  const testing::Dump dump = Encode(1);
  EXPECT_EQ(dump.value("particle_count"), 1001);
  EXPECT_EQ(dump.value("drift_period"), 20);
  EXPECT_EQ(dump.value("glow_level"), 63);
  EXPECT_EQ(dump.value("gas_rise"), 1);
  EXPECT_EQ(dump.value("sway_left"), 0);
  EXPECT_EQ(dump.value("cursor_x"), 319);
  EXPECT_EQ(dump.value("prev_cursor_y"), -7);
  EXPECT_EQ(dump.value("under_cursor"), 255);
  EXPECT_EQ(dump.value("line_start_x"), -3);
  EXPECT_EQ(dump.value("last_scan"), 0xE0);
  EXPECT_EQ(dump.value("mouse_byte_index"), 2);
  EXPECT_EQ(dump.value("graphics_active"), 1);
  // The last value ends the dump.
  EXPECT_EQ(static_cast<uint8_t>(dump.bytes()[kStateDumpBytes - 4]), 1);
}

TEST_F(StateDumpTest, MissingScreensDumpAsZeros) {
  // Only the pointer goes; the size must stay the same so that the blocks after the scene keep
  // their offsets.
  screens.scene_buffer = nullptr;
  const testing::Dump dump = Encode(1);
  EXPECT_EQ(dump.bytes().size(), kStateDumpBytes);
  EXPECT_EQ(dump.scene(0, 0), 0);
}

// A kept buffer holds a whole dump's worth of other bytes: encoding into it
// gives exactly the fresh dump, a missing screen's zeros included.
TEST_F(StateDumpTest, EncodingIntoAUsedBufferLeavesNothingOfItsOldBytes) {
  scene_.fill(7);
  image_.fill(9);
  particles.particle_x[10001] = 5;
  // The full case has to come first, because the pointer cleared in the second round is not put
  // back.
  for (const bool scene_missing : {false, true}) {
    SCOPED_TRACE(scene_missing ? "scene missing" : "every screen");
    if (scene_missing) screens.scene_buffer = nullptr;
    // The filler is not zero, so a byte left unwritten shows even where the dump should hold 0.
    std::vector<uint8_t> kept(kStateDumpBytes, 0xA5);
    EncodeStateDumpInto(2, kept);
    EXPECT_TRUE(kept == EncodeStateDump(2));
    // A buffer of 10 bytes must be grown to the full size.
    std::vector<uint8_t> short_one(10, 0xA5);
    EncodeStateDumpInto(2, short_one);
    EXPECT_TRUE(short_one == EncodeStateDump(2));
  }
}

// The digest covers what the dump holds: each change below, one a part of the
// dump (the last byte of each screen and array included), shows in it.
TEST_F(StateDumpTest, TheDigestChangesWithEveryPartOfTheDump) {
  const uint64_t before = StateDigest(3);
  EXPECT_EQ(StateDigest(3), before);
  EXPECT_NE(StateDigest(4), before);
  struct Change {
    const char* part;
    // A plain function pointer takes only lambdas without captures, so each change reaches the
    // state through the globals.
    void (*apply)();
  };
  // The order matters at the end: a missing screen is dumped as zeros, so dropping the image
  // buffer shows only because an earlier change set its last byte to 1.
  const Change changes[] = {
      {"scene buffer", [] { (*screens.scene_buffer)[kScreenBytes - 1] = 1; }},
      {"display", [] { (*screens.display)[0] ^= 1; }},
      {"image buffer", [] { (*screens.image_buffer)[kScreenBytes - 1] = 1; }},
      {"palette register", [] { platform::ProgramPaletteRegister(255, 1, 2, 3); }},
      {"palette", [] { palette_state.palette[767] = 9; }},
      {"particle x", [] { particles.particle_x[kParticleCapacity] = 1; }},
      {"particle y", [] { particles.particle_y[1] = 1; }},
      {"particle heat", [] { particles.particle_heat[kParticleCapacity] = 1; }},
      {"key down", [] { keyboard.key_down[255] = 1; }},
      {"first value", [] { particles.particle_count = 5; }},
      {"last value", [] { screens.graphics_active = !screens.graphics_active; }},
      {"a screen gone", [] { screens.image_buffer = nullptr; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.part);
    // Changes pile up, so each is compared with the digest taken just before it and not with the
    // first one.
    const uint64_t unchanged = StateDigest(3);
    change.apply();
    EXPECT_NE(StateDigest(3), unchanged);
  }
}

}  // namespace
}  // namespace tw
