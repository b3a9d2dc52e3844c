// SPDX-License-Identifier: MIT
#include "hosts/pictures/animated_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tw::hosts {
namespace {

using std::chrono::milliseconds;
using Clock = AnimatedCapture::Clock;
// An hour away from the clock's zero, so that time counted from the epoch instead of from the
// start would pass the limits at once.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

struct Taken {
  uint8_t first_pixel;
  uint8_t first_register;
  // In hundredths of a second: a picture shown for 43 ms is noted with 4.
  uint16_t delay;
};

// Notes what it is given; its "file" is one byte per picture, though it
// counts half a MiB for each.
class NotingEncoder final : public CaptureEncoder {
 public:
  // Keeps a reference to the fixture's list, so the pictures can still be looked at when the
  // encoder is gone. The list has to outlive the encoder.
  explicit NotingEncoder(std::vector<Taken>& taken) : taken_(taken) {}
  void AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                  uint16_t delay) override {
    EXPECT_EQ(pixels.size(), kScreenBytes);
    EXPECT_EQ(registers.size(), 768u);
    taken_.push_back({pixels[0], registers[0], delay});
    bytes_.push_back(pixels[0]);
  }
  // Two pictures give 2 << 19, exactly 1 MiB, so a size limit can be reached without storing that
  // much.
  std::size_t size() const override { return bytes_.size() << 19; }
  std::vector<uint8_t> Finish() override { return bytes_; }

 private:
  std::vector<Taken>& taken_;
  std::vector<uint8_t> bytes_;
};

class AnimatedCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("trickleworks-capture-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CaptureEncoderMaker Maker() {
    return [this] { return std::make_unique<NotingEncoder>(taken_); };
  }
  // The display with its first pixel and first register set to a value,
  // at a boundary of a run at 70 fps.
  void Show(AnimatedCapture& capture, uint8_t value, Clock::time_point now, bool limit = false) {
    frame_[0] = value;
    registers_[0] = value;
    EXPECT_EQ(capture.Frame(frame_.data(), registers_.data(), 70, now), limit);
  }
  // Frame k at 70 a second.
  static Clock::time_point Frame(int k) { return kStart + std::chrono::microseconds(k * 14'286); }

  std::filesystem::path folder_;
  std::vector<Taken> taken_;
  std::array<uint8_t, kScreenBytes> frame_{};
  std::array<uint8_t, 768> registers_{};
};

TEST_F(AnimatedCaptureTest, TakesThePicturesAsShownAndWritesThemUnderTheStartsName) {
  AnimatedCapture capture(Maker());
  const std::time_t when = 1'700'000'000;
  const std::string expected =
      (folder_ / (TimestampedName("trickleworks", when) + ".gif")).string();
  ASSERT_EQ(capture.Start({folder_.string(), when}), "");
  EXPECT_TRUE(capture.active());
  EXPECT_TRUE(std::filesystem::is_regular_file(expected));  // made at once, empty
  // Every second frame at 70 fps is taken.
  for (int k = 0; k < 5; ++k) Show(capture, static_cast<uint8_t>(k + 1), Frame(k));
  const SavedFile saved = capture.Stop(kStart + milliseconds(80));
  EXPECT_FALSE(capture.active());
  ASSERT_EQ(saved.error, "");
  EXPECT_EQ(saved.name, expected);
  ASSERT_EQ(taken_.size(), 3u);
  // Each picture with its own colours, shown until the next was taken, the
  // last until the end, none under 2 cs.
  const Taken wanted[] = {{1, 1, 3}, {3, 3, 3}, {5, 5, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(taken_[i].first_pixel, wanted[i].first_pixel);
    EXPECT_EQ(taken_[i].first_register, wanted[i].first_register);
    EXPECT_EQ(taken_[i].delay, wanted[i].delay);
  }
  std::ifstream in(saved.name, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, (std::vector<char>{1, 3, 5}));

  // A second capture in the same second: a new name, nothing overwritten.
  ASSERT_EQ(capture.Start({folder_.string(), when}), "");
  Show(capture, 9, kStart);
  const SavedFile again = capture.Stop(kStart + milliseconds(50));
  EXPECT_EQ(again.name, (folder_ / (TimestampedName("trickleworks", when) + "-2.gif")).string());
}

TEST_F(AnimatedCaptureTest, EndsByItselfAtItsTimeAndSizeLimits) {
  AnimatedCapture timed(Maker(), {std::chrono::seconds(2), std::size_t{1} << 30});
  ASSERT_EQ(timed.Start({folder_.string(), 1}), "");
  for (int k = 0; k < 140; ++k) Show(timed, 1, Frame(k));
  Show(timed, 1, Frame(140) + milliseconds(1), true);
  EXPECT_EQ(timed.limit_reached(), "the time limit of 2 s");
  EXPECT_EQ(timed.Stop(Frame(140)).error, "");
  EXPECT_EQ(taken_.size(), 70u);

  taken_.clear();
  AnimatedCapture sized(Maker(), {std::chrono::seconds(60), std::size_t{1} << 20});
  ASSERT_EQ(sized.Start({folder_.string(), 2}), "");
  for (int k = 0; k < 4; ++k) Show(sized, 1, Frame(k));
  // The third picture puts the second into the encoder: two half MiBs.
  Show(sized, 1, Frame(4), true);
  EXPECT_EQ(sized.limit_reached(), "the size limit of 1 MiB");
  EXPECT_EQ(sized.Stop(Frame(4)).error, "");
  EXPECT_EQ(taken_.size(), 3u);  // the one held is not lost
}

TEST_F(AnimatedCaptureTest, WhatCannotBeDoneIsSaidAtOnceAndLosesNothing) {
  AnimatedCapture none{CaptureEncoderMaker()};
  EXPECT_EQ(none.Start({folder_.string(), 1}), "this build has no animated-picture encoder");
  EXPECT_FALSE(none.active());
  EXPECT_FALSE(none.Frame(frame_.data(), registers_.data(), 70, kStart));
  EXPECT_EQ(none.Stop(kStart).error, "no capture is running");

  // A folder it cannot write in is told at the start, not at the end.
  AnimatedCapture capture(Maker());
  const std::string refused = capture.Start({(folder_ / "gone").string(), 1});
  EXPECT_NE(refused.find("gone"), std::string::npos) << refused;
  EXPECT_FALSE(capture.active());
  EXPECT_TRUE(taken_.empty());

  ASSERT_EQ(capture.Start({folder_.string(), 1}), "");
  EXPECT_EQ(capture.Start({folder_.string(), 1}), "a capture is running");
  // Ended before any picture: said, and the file made at the start goes.
  const SavedFile empty = capture.Stop(kStart);
  EXPECT_EQ(empty.error, "no picture was taken");
  EXPECT_FALSE(std::filesystem::exists(empty.name)) << empty.name;
  EXPECT_FALSE(capture.active());  // the run goes on; a new capture may start
  EXPECT_EQ(capture.Start({folder_.string(), 1}), "");
}

}  // namespace
}  // namespace tw::hosts
