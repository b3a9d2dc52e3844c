// SPDX-License-Identifier: MIT
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/services.h"
#include "shell/program_state.h"
#include "support/case_names.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

using ::tw::testing::PrintTo;  // cases show by their names

// Feeds scan codes to KeyboardIsr and checks the key table, then checks how the handler is
// installed and removed. A make code below 80h sets its entry to 1, and a break code, which is the
// make code plus 80h, clears it, while last_scan keeps the raw byte. InstallKeyboard saves the
// handler it finds in the vector, so a test sets PreviousHandler first and expects RemoveKeyboard
// to bring it back.
class KeyboardTest : public testing::FreshProgramTest {
 protected:
};

struct KeyTableCase {
  std::string name;
  std::vector<uint8_t> bytes;
  // Lists just the entries a case cares about; other entries go unchecked.
  std::vector<std::pair<uint8_t, uint8_t>> entries;  // code, expected key_down
  uint8_t last_scan;
};

// A break code clears the entry 80h below it: 9Eh clears 1Eh and FFh clears 7Fh. E0h gets no
// special treatment, so it clears entry 60h, and the byte after it acts as a plain code: E0h 48h
// sets entry 48h. Byte 80h would clear entry 0 by the same sum, but it is the exception and leaves
// the table alone.
const std::vector<KeyTableCase> kKeyTableCases = {
    {"Make", {0x1E}, {{0x1E, 1}}, 0x1E},
    {"MakeThenBreak", {0x1E, 0x9E}, {{0x1E, 0}}, 0x9E},
    {"TypematicRepeats", {0x1E, 0x1E, 0x1E}, {{0x1E, 1}}, 0x1E},
    {"BreakOfAnotherKeyKeepsTheFirst", {0x1E, 0x30, 0xB0}, {{0x1E, 1}, {0x30, 0}}, 0xB0},
    {"LowestAndHighestMakeCodes", {0x00, 0x7F}, {{0x00, 1}, {0x7F, 1}}, 0x7F},
    {"HighestBreakCode", {0x7F, 0xFF}, {{0x7F, 0}}, 0xFF},
    {"ByteEightyChangesNoEntry", {0x00, 0x80}, {{0x00, 1}}, 0x80},
    {"PrefixReleasesEntrySixty", {0x60, 0xE0}, {{0x60, 0}}, 0xE0},
    {"ExtendedArrowActsLikeKeypadArrow", {0xE0, 0x48}, {{0x48, 1}}, 0x48},
    {"ExtendedArrowRelease", {0xE0, 0x48, 0xE0, 0xC8}, {{0x48, 0}}, 0xC8},
    {"ExtendedSlashActsLikeSlash", {0xE0, 0x35}, {{0x35, 1}}, 0x35},
};

class KeyTableTest : public KeyboardTest, public ::testing::WithParamInterface<KeyTableCase> {};

TEST_P(KeyTableTest, BytesSetTableAndLastScan) {
  const KeyTableCase& c = GetParam();
  // Calls the handler directly, so the case doesn't depend on InstallKeyboard.
  for (const uint8_t byte : c.bytes) KeyboardIsr(byte);
  for (const auto& [code, expected] : c.entries) {
    // The int conversion makes the message print a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(keyboard.key_down[code], expected) << "entry " << int{code};
  }
  EXPECT_EQ(keyboard.last_scan, c.last_scan);
}

INSTANTIATE_TEST_SUITE_P(Bytes, KeyTableTest, ::testing::ValuesIn(kKeyTableCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(KeyboardTest, UpperHalfOfTableIsNeverWritten) {
  // Preset to 1 so that a break code used as an index without subtracting 80h would show: 9Eh
  // would clear entry 9Eh.
  for (std::size_t code = 128; code < 256; ++code) keyboard.key_down[code] = 1;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // Counting upwards sends 01h to 7Fh before their break codes 81h to FFh.
  for (int byte = 0; byte < 256; ++byte) KeyboardIsr(static_cast<uint8_t>(byte));
  for (std::size_t code = 128; code < 256; ++code) {
    EXPECT_EQ(keyboard.key_down[code], 1) << "entry " << code;
  }
  // Every make code was followed later by its break code.
  for (std::size_t code = 1; code < 128; ++code) EXPECT_EQ(keyboard.key_down[code], 0);
  // 00h has no break code other than 80h, which releases nothing.
  EXPECT_EQ(keyboard.key_down[0], 1);
}

// Does nothing, since the tests compare its address alone.
void PreviousHandler(uint8_t /*byte*/) {}

TEST_F(KeyboardTest, InstallClearsLowerHalfAndHooksTheVector) {
  // Nonzero values everywhere make both results visible: the lower half must change to 0, while
  // the upper half and last_scan must keep what they had.
  keyboard.key_down.fill(1);
  keyboard.last_scan = 0x55;
  platform::SetVector(platform::Irq::kKeyboard, PreviousHandler);

  InstallKeyboard();

  for (std::size_t code = 0; code < 128; ++code) EXPECT_EQ(keyboard.key_down[code], 0);
  for (std::size_t code = 128; code < 256; ++code) EXPECT_EQ(keyboard.key_down[code], 1);
  EXPECT_EQ(keyboard.last_scan, 0x55);
  EXPECT_EQ(keyboard.old_keyboard_handler, &PreviousHandler);
  EXPECT_EQ(platform::GetVector(platform::Irq::kKeyboard), &KeyboardIsr);

  // Goes through the vector rather than calling the handler, which proves that the hook is live.
  // Entry 21h was just cleared, so the 1 comes from this byte.
  platform::RaiseInterrupt(platform::Irq::kKeyboard, 0x21);
  EXPECT_EQ(keyboard.key_down[0x21], 1);
  EXPECT_EQ(keyboard.last_scan, 0x21);
}

// Records the flush of typed keys and which keyboard handler was in place then.
class FlushRecordingHost final : public platform::Host {
 public:
  int ReadLine(std::string& line) override {
    line.clear();
    return 0;
  }
  void DiscardTypedInput() override {
    ++flushes;
    // Sampled during the flush, because the order of the two removal steps can't be seen once
    // RemoveKeyboard has returned.
    handler_at_flush = platform::GetVector(platform::Irq::kKeyboard);
  }
  int flushes = 0;
  platform::InterruptHandler handler_at_flush = nullptr;
};

TEST_F(KeyboardTest, RemoveRestoresTheVectorThenFlushesTypedKeys) {
  FlushRecordingHost host;
  platform::SetActiveHost(&host);
  platform::SetVector(platform::Irq::kKeyboard, PreviousHandler);
  InstallKeyboard();
  KeyboardIsr(0x21);

  RemoveKeyboard();
  // The host is a local object, so the platform must let go of its address before the test ends.
  platform::SetActiveHost(nullptr);

  EXPECT_EQ(platform::GetVector(platform::Irq::kKeyboard), &PreviousHandler);
  EXPECT_EQ(host.flushes, 1);
  // The old handler was already back when the flush ran; flushing first would have recorded
  // KeyboardIsr here.
  EXPECT_EQ(host.handler_at_flush, &PreviousHandler);
  EXPECT_EQ(keyboard.key_down[0x21], 1);  // the table is not cleared at removal
}

}  // namespace
}  // namespace tw
