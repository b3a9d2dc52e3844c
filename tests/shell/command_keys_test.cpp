// SPDX-License-Identifier: MIT
#include "shell/command_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "input/input_fixture.h"
#include "platform/scan_codes.h"
#include "sim/particle_store.h"
#include "support/case_names.h"

namespace tw {
namespace {

using ::tw::testing::PrintTo;  // cases show by their names

// Feeds raw keyboard and mouse bytes to the input code, runs the command step a set number of
// times, and checks the global settings, cursor, buffers and particles it changes. The step acts
// only while the key of the last byte received is still marked down. It releases most keys itself
// after acting on them, so they act once per make code, while arrows and shift stay down until
// their break code. A held shift also keeps toggles and the drawing keys down. Key state carries
// over within a test, so loops send break codes before their next round.
constexpr uint8_t kQ = kScanQ;  // a key without a row

// Each frame's command step, after the bytes that arrived before it.
class CommandKeysTest : public testing::RunningInputTest {
 protected:
  // Runs the step without new input, so calling it again shows what a key that is still down goes
  // on doing.
  static void Frame() { HandleCommandKeys(); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Tests that do not place the cursor themselves count from (150, 100), so (154, 100) means four
  // steps to the right.
  static void ExpectCursor(int32_t x, int32_t y) {
    EXPECT_EQ(cursor.cursor_x, x);
    EXPECT_EQ(cursor.cursor_y, y);
  }
};

// --- toggles ---------------------------------------------------------------

struct ToggleCase {
  std::string name;
  uint8_t code;
  // Gives a reference to the live setting, so one lambda reads it both before and after the step.
  bool& (*flag)();
};

const std::vector<ToggleCase> kToggleCases = {
    {"F_FireMode", 0x21, []() -> bool& { return settings.fire_mode; }},
    {"O_SmoothView", 0x18, []() -> bool& { return settings.smooth_view; }},
    {"S_Sound", 0x1F, []() -> bool& { return settings.sound_on; }},
    {"D_DriftMode", 0x20, []() -> bool& { return settings.drift_mode; }},
    {"H_ColorOnHit", 0x23, []() -> bool& { return settings.color_on_hit; }},
    {"C_MarkFirstHundred", 0x2E, []() -> bool& { return settings.mark_first_hundred; }},
    {"G_Gravity", 0x22, []() -> bool& { return settings.gravity; }},
    {"B_BoilMode", 0x30, []() -> bool& { return settings.boil_mode; }},
    {"P_Running", 0x19, []() -> bool& { return settings.running; }},
    {"One_Glow", 0x02, []() -> bool& { return palette_state.glow_enabled; }},
};

// Takes the parameter interface alone, because TestWithParam would bring in a second Test base
// beside the fixture's.
class ToggleTest : public CommandKeysTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, FlipsOncePerMakeCodeAndIdlesAfterBreak) {
  const ToggleCase& c = GetParam();
  // Read and not assumed, so a row works whether its setting starts on or off.
  const bool start = c.flag();

  Keys({c.code});
  Frame();
  EXPECT_EQ(c.flag(), !start) << "make code";
  // No break code has arrived yet; the step itself cleared the key, which is why the next frame
  // idles.
  EXPECT_FALSE(Down(c.code)) << "released by the step";
  Frame();
  EXPECT_EQ(c.flag(), !start) << "no new byte: idle";

  // The keyboard resends the make code of a held key, and the step takes each one as a new press.
  Keys({c.code});  // typematic repeat
  Frame();
  EXPECT_EQ(c.flag(), start) << "repeat";

  // The break code is the make code with its top bit set: 0x21 for f becomes 0xA1.
  Keys({static_cast<uint8_t>(c.code | kScanBreakBit)});
  Frames(2);
  EXPECT_EQ(c.flag(), start) << "break code";
}

INSTANTIATE_TEST_SUITE_P(Rows, ToggleTest, ::testing::ValuesIn(kToggleCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(CommandKeysTest, ShiftHeldMakesAToggleFlipEveryFrameUntilReleased) {
  for (const uint8_t shift : {kScanLeftShift, kScanRightShift}) {
    settings.gravity = true;
    // Shift keeps g down after the step, so g is found again in the next frame: true becomes
    // false, true, false over three frames.
    Keys({shift, kScanG});
    Frame();
    EXPECT_FALSE(settings.gravity);
    Frame();
    EXPECT_TRUE(settings.gravity);
    Frame();
    EXPECT_FALSE(settings.gravity);
    EXPECT_TRUE(Down(kScanG));

    // The last byte is now a break code, so the step idles even though shift is still held.
    Keys({kScanG | kScanBreakBit});
    Frames(2);
    EXPECT_FALSE(settings.gravity) << "idle after g went up";
    // Without this the left shift would still be down in the second round, and the right one would
    // not be tested alone.
    Keys({static_cast<uint8_t>(shift | kScanBreakBit)});
  }
}

TEST_F(CommandKeysTest, ShiftHeldStillPausesOncePerMakeCode) {
  Keys({kScanLeftShift, kScanP});
  Frames(3);
  EXPECT_FALSE(settings.running);
  Keys({kScanP});
  Frames(3);
  EXPECT_TRUE(settings.running);
}

// The cursor shows whether the step ran: the arrow held underneath moves it
// only in the frames in which the step acts.
TEST_F(CommandKeysTest, ShiftHeldKeypadPlusAndMinusActOncePerMakeCode) {
  particles.particle_count = 1001;
  for (const uint8_t key : {kScanKeypadPlus, kScanKeypadMinus}) {
    cursor.cursor_x = 150;
    // The tested key comes last, so its own byte starts the step while the arrow and shift are
    // already down.
    Keys({kScanRight, kScanLeftShift, key});
    Frames(3);
    // One step in three frames: the key was released after the first in spite of shift. Had it
    // stayed down, x would be 153.
    EXPECT_EQ(cursor.cursor_x, 151) << int{key};
    EXPECT_FALSE(Down(key));
    Keys({static_cast<uint8_t>(key | kScanBreakBit), kScanLeftShift | kScanBreakBit,
          kScanRight | kScanBreakBit});
  }
}

// The step does not release shift, so the last key stays down and the held arrow moves in all four
// frames, from 150 to 154. The break code then stops the step, although the arrow is still down.
TEST_F(CommandKeysTest, ShiftAsTheLastKeyKeepsTheStepRunning) {
  Keys({kScanRight, kScanLeftShift});
  Frames(4);
  ExpectCursor(154, 100);
  Keys({kScanLeftShift | kScanBreakBit});
  Frames(2);
  ExpectCursor(154, 100);
}

// --- cursor keys -------------------------------------------------------------

struct ArrowCase {
  std::string name;
  std::vector<uint8_t> make;  // as the keyboard sends it, prefix included
  // Movement per frame in pixels; y grows downwards, so up is -1.
  int32_t dx;
  int32_t dy;
};

// The separate arrow keys send 0xE0 before the code that the keypad arrows send alone, and both
// forms must move the cursor alike.
const std::vector<ArrowCase> kArrowCases = {
    {"Up", {kScanUp}, 0, -1},
    {"Left", {kScanLeft}, -1, 0},
    {"Down", {kScanDown}, 0, 1},
    {"Right", {kScanRight}, 1, 0},
    {"ExtendedUp", {0xE0, kScanUp}, 0, -1},
    {"ExtendedRight", {0xE0, kScanRight}, 1, 0},
};

class ArrowTest : public CommandKeysTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, HeldArrowMovesOnePixelPerFrameUntilBreak) {
  const ArrowCase& c = GetParam();
  Keys(c.make);
  Frames(3);
  ExpectCursor(150 + 3 * c.dx, 100 + 3 * c.dy);

  std::vector<uint8_t> release = c.make;
  // Only the last byte takes the break bit; an extended key sends its 0xE0 prefix unchanged on
  // release as well.
  release.back() = static_cast<uint8_t>(release.back() | kScanBreakBit);
  Keys(release);
  Frames(2);
  ExpectCursor(150 + 3 * c.dx, 100 + 3 * c.dy);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowTest, ::testing::ValuesIn(kArrowCases),
                         [](const auto& test) { return test.param.name; });

struct EdgeCase {
  std::string name;
  int32_t x;
  int32_t y;
  uint8_t arrow;
};

const std::vector<EdgeCase> kEdgeCases = {
    {"Left", 0, 100, kScanLeft},
    {"Right", 319, 100, kScanRight},
    {"Top", 150, 0, kScanUp},
    {"Bottom", 150, 199, kScanDown},
};

class EdgeTest : public CommandKeysTest, public ::testing::WithParamInterface<EdgeCase> {};

// Three frames, so a cursor that slipped by one pixel a frame would end three pixels outside, at
// -3 for the left edge.
TEST_P(EdgeTest, CursorHeldAgainstAnEdgeStaysThere) {
  const EdgeCase& c = GetParam();
  cursor.cursor_x = c.x;
  cursor.cursor_y = c.y;
  Keys({c.arrow});
  Frames(3);
  ExpectCursor(c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(CommandKeysTest, AnotherKeyTakesOverFromAHeldArrow) {
  Keys({kScanRight});
  Frame();
  ExpectCursor(151, 100);

  Keys({kQ});
  Frame();
  ExpectCursor(152, 100);  // the step ran for q; the arrow is still down
  Frames(2);
  ExpectCursor(152, 100);  // q was released by the step: idle

  Keys({kQ});  // typematic repeat of q
  Frame();
  ExpectCursor(153, 100);

  Keys({kQ | kScanBreakBit});
  Frames(2);
  ExpectCursor(153, 100);
  // The arrow is still marked down but does not move the cursor, because the last byte belongs to
  // another key.
  EXPECT_TRUE(Down(kScanRight));

  Keys({kScanRight});  // the arrow's own repeat brings it back
  Frames(2);
  ExpectCursor(155, 100);
}

TEST_F(CommandKeysTest, KeyWithoutARowStillRunsTheStep) {
  cursor.cursor_x = 500;  // as if left off the picture; the clamp runs anyway
  cursor.cursor_y = -3;
  // Both requests are set beforehand to show that a step for an unrelated key drops them.
  cursor.draw_pressed = true;
  cursor.erase_pressed = true;
  Keys({kQ});
  Frame();
  ExpectCursor(319, 0);
  EXPECT_FALSE(cursor.draw_pressed);
  EXPECT_FALSE(cursor.erase_pressed);
  EXPECT_FALSE(Down(kQ));
}

TEST_F(CommandKeysTest, NothingHappensWhileTheLastByteIsABreakOrPrefix) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{kScanRight, kQ, kQ | kScanBreakBit},
        std::vector<uint8_t>{kScanRight, 0xE0}, std::vector<uint8_t>{kScanRight, 0x80}}) {
    cursor.cursor_x = 150;
    // Stands for the rest of the step: had it run at all, this request would have been cleared.
    cursor.draw_pressed = true;
    Keys(bytes);
    Frames(2);
    EXPECT_EQ(cursor.cursor_x, 150);
    EXPECT_TRUE(cursor.draw_pressed);
    // Releases the arrow, so that it is not already down when the next byte sequence begins.
    Keys({kScanRight | kScanBreakBit});
  }
}

// --- drift period --------------------------------------------------------------

struct DriftCase {
  std::string name;
  uint16_t start;
  uint8_t code;
  // The period after two presses, not one.
  uint16_t expected;
};

// Two presses of slash take 4 to 3 and then 2, but 2 only to 1, where the second press changes
// nothing. Star takes 19 to 20 and stops there in the same way.
const std::vector<DriftCase> kDriftCases = {
    {"SlashShortens", 4, 0x35, 2},       {"SlashStopsAtOne", 2, 0x35, 1},
    {"SlashAtOne", 1, 0x35, 1},          {"StarLengthens", 4, 0x37, 6},
    {"StarStopsAtTwenty", 19, 0x37, 20}, {"StarAtTwenty", 20, 0x37, 20},
};

class DriftTest : public CommandKeysTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTest, PeriodStaysWithinOneToTwenty) {
  const DriftCase& c = GetParam();
  settings.drift_period = c.start;
  Keys({c.code});
  Frame();
  // Sent without a break code in between, so the second press arrives as a repeat.
  Keys({c.code});
  Frame();
  EXPECT_EQ(settings.drift_period, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, DriftTest, ::testing::ValuesIn(kDriftCases),
                         [](const auto& test) { return test.param.name; });

// --- keyboard drawing ----------------------------------------------------------

struct RequestCase {
  std::string name;
  uint8_t code;
  // Points into the global cursor state, so the test sees the request the step really sets.
  bool* request;
};

const std::vector<RequestCase> kRequestCases = {
    {"SpaceDraws", kScanSpace, &cursor.draw_pressed},
    {"BackspaceErases", kScanBackspace, &cursor.erase_pressed},
};

class RequestKeyTest : public CommandKeysTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestKeyTest, ArrowThenRequestKeyDrawsWhileMoving) {
  const RequestCase& c = GetParam();
  Keys({kScanRight});
  Frame();
  EXPECT_FALSE(*c.request);

  // The arrow is still down, so the one step this key causes both moves the cursor and raises the
  // request.
  Keys({c.code});
  Frame();
  ExpectCursor(152, 100);
  EXPECT_TRUE(*c.request);
  Frames(2);  // released like any key: idle, the request keeps its value
  ExpectCursor(152, 100);
  EXPECT_TRUE(*c.request);

  Keys({c.code});  // each repeat moves one pixel with the request on
  Frame();
  ExpectCursor(153, 100);
  EXPECT_TRUE(*c.request);

  Keys({static_cast<uint8_t>(c.code | kScanBreakBit)});
  Frames(2);
  EXPECT_TRUE(*c.request) << "stays on until the next key press";
  Keys({kQ});
  Frame();
  EXPECT_FALSE(*c.request);
}

// The reverse order does not draw: the request key was released by its own step, so the arrow's
// step finds it up and clears the request.
TEST_P(RequestKeyTest, RequestKeyThenArrowMovesWithoutDrawing) {
  const RequestCase& c = GetParam();
  Keys({c.code});
  Frame();
  EXPECT_TRUE(*c.request);

  Keys({kScanRight});
  Frame();
  ExpectCursor(151, 100);
  EXPECT_FALSE(*c.request);
  Frame();
  ExpectCursor(152, 100);
  EXPECT_FALSE(*c.request);
}

// Shift stops the step from releasing the request key, so it is found down again in both arrow
// frames and the request stays on.
TEST_P(RequestKeyTest, WithShiftHeldRequestKeyAndArrowDrawWhileMoving) {
  const RequestCase& c = GetParam();
  Keys({kScanLeftShift, c.code});
  Frame();
  EXPECT_TRUE(Down(c.code));
  Keys({kScanRight});
  Frames(2);
  ExpectCursor(152, 100);
  EXPECT_TRUE(*c.request);
}

INSTANTIATE_TEST_SUITE_P(Keys, RequestKeyTest, ::testing::ValuesIn(kRequestCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(CommandKeysTest, AKeyPressEndsAMouseButtonRequest) {
  // The first byte of a packet carries the buttons, here both of them, and the two zero bytes mean
  // no movement.
  Mouse({0x70, 0x00, 0x00});
  ASSERT_TRUE(cursor.draw_pressed);
  ASSERT_TRUE(cursor.erase_pressed);
  Keys({kQ});
  Frame();
  EXPECT_FALSE(cursor.draw_pressed);
  EXPECT_FALSE(cursor.erase_pressed);
  // A later packet with the drawing button down raises the request again, so the key press ended
  // it only for the time being.
  Mouse({0x60, 0x00, 0x00});
  EXPECT_TRUE(cursor.draw_pressed);
}

// --- views and line tool ---------------------------------------------------------

TEST_F(CommandKeysTest, OCopiesTheSceneForTheSmoothedViewEitherWay) {
  scene_[1234] = 9;
  Keys({0x18});
  Frame();
  EXPECT_TRUE(settings.smooth_view);
  EXPECT_EQ(image_, scene_);

  // A new value before the second press, so the check fails if turning the view off leaves the old
  // copy in place.
  scene_[1234] = 11;
  Keys({0x18});
  Frame();
  EXPECT_FALSE(settings.smooth_view);
  EXPECT_EQ(image_[1234], 11);
}

TEST_F(CommandKeysTest, RShowsTheScene) {
  scene_[777] = 5;
  // Present only in the display, so a copy that skipped unchanged scene pixels would leave it
  // behind.
  display_[888] = 6;
  Keys({0x13});
  Frame();
  EXPECT_EQ(display_, scene_);
}

// The line tool takes the marker, where this pass's cursor step left it, not
// the cursor, which an arrow may have moved since.
TEST_F(CommandKeysTest, ShiftLSetsTheLineStartAtTheMarker) {
  for (const uint8_t shift : {kScanLeftShift, kScanRightShift}) {
    cursor.prev_cursor_x = 30;
    cursor.prev_cursor_y = 40;
    Keys({shift, kScanL});
    Frame();
    EXPECT_EQ(cursor.line_start_x, 30);
    EXPECT_EQ(cursor.line_start_y, 40);
    Keys({kScanL | kScanBreakBit, static_cast<uint8_t>(shift | kScanBreakBit)});
    // Cleared so that the round with the other shift has to set the line start itself.
    cursor.line_start_x = 0;
    cursor.line_start_y = 0;
  }
}

TEST_F(CommandKeysTest, LWithoutShiftMovesTheLineStartToTheMarker) {
  cursor.line_start_x = 10;
  cursor.line_start_y = 20;
  cursor.prev_cursor_x = 30;
  cursor.prev_cursor_y = 40;
  // The same step moves the cursor to 151, so a line start of (30, 40) can only come from the
  // marker.
  Keys({kScanRight, kScanL});
  Frame();
  EXPECT_EQ(cursor.line_start_x, 30);
  EXPECT_EQ(cursor.line_start_y, 40);
  ExpectCursor(151, 100);
}

// --- calls into the palette and the particle store -------------------------------

TEST_F(CommandKeysTest, ASetsTheFireColoursAndProgramsThePalette) {
  Keys({0x1E});
  Frame();
  const auto& p = palette_state.palette;
  // A colour takes three bytes, red, green and blue, so colour 42 starts at byte 126.
  EXPECT_EQ(p[3 * 42], 2);  // the darkest fire colour, (2, 2, 0)
  EXPECT_EQ(p[3 * 42 + 1], 2);
  EXPECT_EQ(p[3 * 42 + 2], 0);
  const uint8_t* registers = platform::PaletteRegisters();
  // The palette registers hold six bits per component, so only those bits of the stored palette
  // can be compared.
  for (std::size_t i = 0; i < p.size(); ++i) ASSERT_EQ(registers[i], p[i] & 0x3F) << "byte " << i;
}

TEST_F(CommandKeysTest, KeypadPlusAndMinusChangeTheCountByAHundredPerMakeCode) {
  particles.particle_count = 1001;
  Keys({kScanLeftShift, kScanKeypadPlus});
  Frames(3);
  EXPECT_EQ(particles.particle_count, 1101);
  // Shift stays down throughout; the break code of plus comes first, so that minus is the last key
  // and takes the hundred back.
  Keys({kScanKeypadPlus | kScanBreakBit, kScanKeypadMinus});
  Frames(3);
  EXPECT_EQ(particles.particle_count, 1001);
}

TEST_F(CommandKeysTest, EnterSeedsTheLiveParticlesAgain) {
  // Particles are counted from 1, so this leaves exactly one live particle, the one placed away
  // from its starting point below.
  particles.particle_count = 1;
  particles.particle_x[1] = 200;
  particles.particle_y[1] = 150;
  Keys({0x1C});
  Frame();
  EXPECT_EQ(particles.particle_x[1], 101);
  EXPECT_EQ(particles.particle_y[1], 10);
}

}  // namespace
}  // namespace tw
