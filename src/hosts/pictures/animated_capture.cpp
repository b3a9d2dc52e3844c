// SPDX-License-Identifier: MIT
#include "hosts/pictures/animated_capture.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "hosts/pictures/file_bytes.h"
#include "platform/output_files.h"

namespace tw::hosts {

// Collects displayed frames into one animated picture, staying one picture behind because a delay
// is known only when the next picture is due. The encoder's existence is the running state: Start
// creates it, Stop destroys it. Reaching a limit only makes Frame return true; the capture stays
// active until the caller calls Stop.
AnimatedCapture::AnimatedCapture(CaptureEncoderMaker maker, CaptureLimits limits)
    : maker_(std::move(maker)), limits_(limits) {}

std::string AnimatedCapture::Start(const SavePlace& place) {
  if (active()) return "a capture is running";
  encoder_ = maker_ ? maker_() : nullptr;
  if (!encoder_) return "this build has no animated-picture encoder";
  const std::string name = TimestampedName("trickleworks", place.when);
  const SavedFile made =
      SaveUnderNewName(place.folder.empty() ? name : place.folder + "/" + name, ".gif", {});
  if (!made.error.empty()) {
    // active() looks only at the encoder, so keeping it would make every later Start report a
    // running capture.
    encoder_.reset();
    return made.error;
  }
  name_ = made.name;
  pace_.Start();
  limit_reached_.clear();
  holding_ = false;
  return "";
}

bool AnimatedCapture::Frame(const uint8_t* frame_buffer, const uint8_t* palette_registers,
                            int frames_per_second, Clock::time_point now) {
  if (!active()) return false;
  if (pace_.Elapsed(now) >= limits_.longest) {
    limit_reached_ =
        "the time limit of " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits_.longest).count()) +
        " s";
    return true;
  }
  if (!pace_.Shown(1, frames_per_second, now)) return false;
  // This delay belongs to the held picture, not the arriving one. With A, B and C, A is added when
  // B comes, B when C comes, and C in Stop; at A nothing is held and the delay goes unused.
  const uint16_t delay = pace_.Take(now);
  if (holding_) encoder_->AddPicture(held_pixels_, held_registers_, delay);
  std::copy_n(frame_buffer, held_pixels_.size(), held_pixels_.begin());
  std::copy_n(palette_registers, held_registers_.size(), held_registers_.begin());
  holding_ = true;
  // The picture just held is not counted yet, so Stop can still take the encoded size past the
  // limit.
  if (encoder_->size() >= limits_.largest) {
    limit_reached_ = "the size limit of " + std::to_string(limits_.largest >> 20) + " MiB";
    return true;
  }
  return false;
}

SavedFile AnimatedCapture::Stop(Clock::time_point now) {
  if (!active()) return {"", "no capture is running"};
  SavedFile saved{name_, ""};
  // A window that closes as a run ends for want of memory stops its capture
  // in a destructor: the shortage is told, never thrown from there.
  try {
    if (holding_) encoder_->AddPicture(held_pixels_, held_registers_, pace_.Finish(now));
    const std::vector<uint8_t> bytes = encoder_->Finish();
    saved.error =
        bytes.empty()
            ? "no picture was taken"
            : WriteFileAtomically(name_, bytes, platform::ExistingFile::kReplaceInPlace, nullptr);
  } catch (const std::bad_alloc&) {
    saved.error = "out of memory";
  }
  holding_ = false;
  // Done after the try block, so a failed save also leaves the capture inactive.
  encoder_.reset();
  // What was made at the start holds nothing then.
  if (!saved.error.empty()) std::remove(name_.c_str());
  return saved;
}

}  // namespace tw::hosts
