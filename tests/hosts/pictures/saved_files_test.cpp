// SPDX-License-Identifier: MIT
// The files F12 and F2 save: named after the moment, never over a file that
// is there, whole or not at all.
#include "hosts/pictures/saved_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>

#include "hosts/pictures/png_reader.h"
#include "support/replay_runner.h"

namespace tw::hosts {
namespace {

using testing::ReplayDir;

// The saving tests write into the replay folder dir_ and read the result back, so names, contents
// and errors are checked from the outside. This constant is passed in as the moment to save at,
// and SetUp pins the zone to UTC, which together make the stamped names predictable. The naming
// test changes the zone midway and leaves it so, because TearDown puts back what the process had
// before.
constexpr std::time_t kMoment = 1797955509;  // 2026-12-22 16:05:09 UTC

class SavedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The text is copied before setenv runs, since setenv may invalidate the pointer that getenv
    // returned.
    if (tz != nullptr) old_tz_ = tz;
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    // An unset TZ and an empty one mean different things to the C library, so the flag decides
    // between restoring and removing.
    if (had_tz_) {
      setenv("TZ", old_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  ReplayDir dir_;
  std::string old_tz_;
  bool had_tz_ = false;
};

TEST_F(SavedFilesTest, NamesTellTheMomentInLocalTime) {
  EXPECT_EQ(TimestampedName("trickleworks", kMoment), "trickleworks-20261222-160509");
  // POSIX zone strings count hours west of Greenwich as positive, hence the minus sign: 16:05:09
  // becomes 18:05:09.
  setenv("TZ", "UTC-2", 1);  // two hours east
  tzset();
  EXPECT_EQ(TimestampedName("trickleworks-scene", kMoment), "trickleworks-scene-20261222-180509");
}

TEST_F(SavedFilesTest, ATakenNameGetsTheNextSuffixAndKeepsItsFile) {
  const std::string stem = dir_.PathOf("shot");
  // The order matters: each pass finds the names of the earlier passes taken, so the third must
  // skip two files.
  for (const char* expected : {"shot.png", "shot-2.png", "shot-3.png"}) {
    const std::string text = std::string("bytes of ") + expected;
    const SavedFile saved = SaveUnderNewName(
        stem, ".png", {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(saved.error, "");
    EXPECT_EQ(saved.name, dir_.PathOf(expected));
  }
  EXPECT_EQ(dir_.ReadFile("shot.png"), "bytes of shot.png");
  EXPECT_EQ(dir_.ReadFile("shot-2.png"), "bytes of shot-2.png");
}

TEST_F(SavedFilesTest, AFolderThatCannotBeWrittenIsReported) {
  const std::array<uint8_t, 3> bytes{1, 2, 3};
  const SavedFile saved = SaveUnderNewName(dir_.PathOf("gone/shot"), ".png", bytes);
  EXPECT_EQ(saved.error,
            "cannot write " + dir_.PathOf("gone/shot.png") + ": No such file or directory");
}

TEST_F(SavedFilesTest, TheSceneFileHoldsThePixelsAndTheRegisters) {
  std::array<uint8_t, kScreenBytes> pixels{};
  // 320 is no multiple of 251, so neighbouring rows differ: row 1 starts with 69, row 0 with 0. A
  // shifted or swapped row would show.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
  std::array<uint8_t, 768> registers{};
  for (std::size_t i = 0; i < registers.size(); ++i) registers[i] = static_cast<uint8_t>(i % 64);
  const SavedFile saved = SaveScene({dir_.path(), kMoment}, pixels, registers.data());
  ASSERT_EQ(saved.error, "");
  EXPECT_EQ(saved.name, dir_.PathOf("trickleworks-scene-20261222-160509.raw"));
  const std::string file = dir_.ReadFile("trickleworks-scene-20261222-160509.raw");
  // 32 zero bytes, 768 palette bytes and 64000 pixels.
  ASSERT_EQ(file.size(), 64800u);
  EXPECT_EQ(file.substr(0, 32), std::string(32, '\0'));
  EXPECT_EQ(file.substr(32, 768), std::string(registers.begin(), registers.end()));
  EXPECT_EQ(file.substr(800), std::string(pixels.begin(), pixels.end()));
}

TEST_F(SavedFilesTest, TheScreenshotIsAPngOfTheWindowsShape) {
  std::array<uint8_t, kScreenBytes> frame{};
  std::array<uint8_t, 768> registers{};
  const SavedFile saved =
      SaveScreenshot({dir_.path(), kMoment}, frame.data(), registers.data(), Aspect::kSquarePixels);
  ASSERT_EQ(saved.error, "");
  EXPECT_EQ(saved.name, dir_.PathOf("trickleworks-20261222-160509.png"));
  const std::string png = dir_.ReadFile("trickleworks-20261222-160509.png");
  const PngRead read =
      ReadPng({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, 2000, 2000);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.picture.width, 1280);
  EXPECT_EQ(read.picture.height, 800);
}

}  // namespace
}  // namespace tw::hosts
