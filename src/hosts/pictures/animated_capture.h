// SPDX-License-Identifier: MIT
// F10's capture of what the window shows: the picture at the frame
// boundaries, as CapturePace says, into an animated picture written as
// trickleworks-YYYYMMDD-HHMMSS.gif (named when it started). The file is made
// when the capture starts, so that a folder it cannot be written in is told
// at once, and takes the pictures when it stops. It ends by itself at its
// limits (the run's time, and the size of what it has encoded), so that a
// forgotten capture cannot fill the memory.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/common/capture_pace.h"
#include "hosts/pictures/saved_files.h"
#include "platform/picture_size.h"

namespace tw::hosts {

// What a capture is written with: pictures of palette indices (320 x 200)
// with the 768 palette-register bytes they are shown in, each with how long
// it is shown in centiseconds, in; the file's bytes out.
class CaptureEncoder {
 public:
  virtual ~CaptureEncoder() = default;
  virtual void AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                          uint16_t delay) = 0;
  virtual std::size_t size() const = 0;  // the bytes so far
  virtual std::vector<uint8_t> Finish() = 0;
};
// Makes an encoder for a new capture; null where the build has none.
using CaptureEncoderMaker = std::function<std::unique_ptr<CaptureEncoder>()>;

struct CaptureLimits {
  std::chrono::steady_clock::duration longest = std::chrono::seconds(60);
  std::size_t largest = std::size_t{64} << 20;  // bytes encoded
};

class AnimatedCapture {
 public:
  using Clock = CapturePace::Clock;

  explicit AnimatedCapture(CaptureEncoderMaker maker, CaptureLimits limits = {});

  bool active() const { return encoder_ != nullptr; }
  // Starts a capture named after when, its file made empty; returns an
  // empty string, or why it cannot start.
  std::string Start(const SavePlace& place);
  // At each frame boundary, run at frames_per_second (0 unpaced), with the
  // display as it is shown now: takes the picture when one is due. Returns
  // true when the capture has reached a limit and must be stopped;
  // limit_reached() then says which.
  bool Frame(const uint8_t* frame_buffer, const uint8_t* palette_registers, int frames_per_second,
             Clock::time_point now);
  // "the time limit of 60 s" or "the size limit of 64 MiB", or empty.
  const std::string& limit_reached() const { return limit_reached_; }
  // Ends the capture and writes its file (which goes again when no picture
  // was taken or the write failed).
  SavedFile Stop(Clock::time_point now);

 private:
  CaptureEncoderMaker maker_;
  CaptureLimits limits_;
  std::unique_ptr<CaptureEncoder> encoder_;
  CapturePace pace_;
  std::string name_;  // the file made at the start
  std::string limit_reached_;
  // The last picture waits for the next, which gives its delay.
  bool holding_ = false;
  std::array<uint8_t, kScreenBytes> held_pixels_{};
  std::array<uint8_t, 768> held_registers_{};
};

}  // namespace tw::hosts
