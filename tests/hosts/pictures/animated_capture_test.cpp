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

  // Every call of the maker builds a new encoder, but all of them note into the same taken_. The
  // lambda holds the fixture, which outlives the captures because they are locals of the test
  // bodies.
  CaptureEncoderMaker Maker() {
    return [this] { return std::make_unique<NotingEncoder>(taken_); };
  }
  // The display with its first pixel and first register set to a value.
  void Show(AnimatedCapture& capture, uint8_t value, Clock::time_point now, bool limit = false) {
    // Pixel and register get the same value, so a picture stored with the colours of another
    // moment would show up as a mismatch.
    frame_[0] = value;
    registers_[0] = value;
    // Frame returns true when the capture has reached a limit; most calls here expect false.
    EXPECT_EQ(capture.Frame(frame_.data(), registers_.data(), now), limit);
  }

  std::filesystem::path folder_;
  std::vector<Taken> taken_;
  std::array<uint8_t, kScreenBytes> frame_{};
  std::array<uint8_t, 768> registers_{};
};

TEST_F(AnimatedCaptureTest, TakesThePicturesAsShownAndWritesThemUnderTheStartsName) {
  AnimatedCapture capture(Maker());
  const std::time_t when = 1'700'000'000;
  ASSERT_EQ(capture.Start({folder_.string(), when}, kStart), "");
  EXPECT_TRUE(capture.active());
  Show(capture, 1, kStart);
  Show(capture, 2, kStart + milliseconds(14));  // too soon: not taken
  Show(capture, 3, kStart + milliseconds(43));
  Show(capture, 4, kStart + milliseconds(100));
  // The last picture is still held at this point, since its delay is known only when the next one
  // or the stop comes. Stop passes it to the encoder and writes the file.
  const SavedFile saved = capture.Stop(kStart + milliseconds(101));
  EXPECT_FALSE(capture.active());
  ASSERT_EQ(saved.error, "");
  const std::string expected =
      (folder_ / (TimestampedName("trickleworks", when) + ".gif")).string();
  EXPECT_EQ(saved.name, expected);
  ASSERT_EQ(taken_.size(), 3u);
  // Each picture with its own colours, shown until the next was taken.
  EXPECT_EQ(taken_[0].first_pixel, 1);
  EXPECT_EQ(taken_[0].first_register, 1);
  EXPECT_EQ(taken_[0].delay, 4);
  EXPECT_EQ(taken_[1].first_pixel, 3);
  EXPECT_EQ(taken_[1].delay, 6);
  EXPECT_EQ(taken_[2].first_pixel, 4);
  // The last picture was up for just 1 ms before the stop and still gets a delay of 4.
  EXPECT_EQ(taken_[2].delay, 4);
  std::ifstream in(saved.name, std::ios::binary);
  // The empty braces are the end-of-stream iterator, so this reads the whole file.
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, (std::vector<char>{1, 3, 4}));

  // A second capture in the same second: a new name, nothing overwritten.
  ASSERT_EQ(capture.Start({folder_.string(), when}, kStart), "");
  Show(capture, 9, kStart);
  const SavedFile again = capture.Stop(kStart + milliseconds(50));
  EXPECT_EQ(again.name, (folder_ / (TimestampedName("trickleworks", when) + "-2.gif")).string());
}

TEST_F(AnimatedCaptureTest, EndsByItselfAtItsTimeAndSizeLimits) {
  // The size limit of 1 GiB is far above the 25 MiB that fifty pictures count for, so only the
  // time can end this capture.
  AnimatedCapture timed(Maker(), {std::chrono::seconds(2), std::size_t{1} << 30});
  ASSERT_EQ(timed.Start({folder_.string(), 1}, kStart), "");
  // Frames at 0, 40 and so on up to 1960 ms make 50 pictures. The frame at 2000 ms reports the
  // limit and is not taken itself, so the count stays at 50.
  for (int ms = 0; ms < 2000; ms += 40) Show(timed, 1, kStart + milliseconds(ms));
  Show(timed, 1, kStart + milliseconds(2000), true);
  EXPECT_EQ(timed.limit_reached(), "the time limit of 2 s");
  EXPECT_EQ(timed.Stop(kStart + milliseconds(2000)).error, "");
  EXPECT_EQ(taken_.size(), 50u);

  // Both captures note into the same list, so it is emptied before the second one is counted.
  taken_.clear();
  AnimatedCapture sized(Maker(), {std::chrono::seconds(60), std::size_t{1} << 20});
  ASSERT_EQ(sized.Start({folder_.string(), 2}, kStart), "");
  Show(sized, 1, kStart);
  Show(sized, 1, kStart + milliseconds(40));
  // The third picture puts the second into the encoder: two half MiBs.
  Show(sized, 1, kStart + milliseconds(80), true);
  EXPECT_EQ(sized.limit_reached(), "the size limit of 1 MiB");
  EXPECT_EQ(sized.Stop(kStart + milliseconds(80)).error, "");
  EXPECT_EQ(taken_.size(), 3u);  // the one held is not lost
}

TEST_F(AnimatedCaptureTest, WhatCannotBeDoneIsSaidAndLosesNothing) {
  // The braces matter: with parentheses this line would declare a function taking a
  // CaptureEncoderMaker maker. The empty maker stands for a build without an encoder.
  AnimatedCapture none{CaptureEncoderMaker()};
  EXPECT_EQ(none.Start({folder_.string(), 1}, kStart),
            "this build has no animated-picture encoder");
  EXPECT_FALSE(none.active());
  EXPECT_FALSE(none.Frame(frame_.data(), registers_.data(), kStart));
  EXPECT_EQ(none.Stop(kStart).error, "no capture is running");

  AnimatedCapture capture(Maker());
  // The missing folder goes unnoticed here, because the file is written only at the stop, where
  // the error comes out.
  ASSERT_EQ(capture.Start({(folder_ / "gone").string(), 1}, kStart), "");
  // A refused second start must leave the running capture as it was; the error below still names
  // the first folder.
  EXPECT_EQ(capture.Start({folder_.string(), 1}, kStart), "a capture is running");
  Show(capture, 5, kStart);
  const SavedFile lost = capture.Stop(kStart + milliseconds(40));
  EXPECT_NE(lost.error.find("gone"), std::string::npos) << lost.error;
  EXPECT_FALSE(capture.active());  // the run goes on; a new capture may start
  EXPECT_EQ(capture.Start({folder_.string(), 1}, kStart), "");
}

}  // namespace
}  // namespace tw::hosts
