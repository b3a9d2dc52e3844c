// SPDX-License-Identifier: MIT
#include "hosts/common/time_travel.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/scan_codes.h"

namespace tw::hosts {
namespace {

// Going back starts at the run's own pace and doubles every second held,
// up to this many times it, so ten minutes go by in under half a minute.
constexpr int kDoublings = 5;

}  // namespace

TimeTravel::TimeTravel(SystemCheckpoints system, HistoryLimits limits)
    : history_(system, limits), system_(system) {
  notice_.reserve(128);
}

void TimeTravel::Clear() {
  history_.Clear();
  back_held_ = false;
  forward_ = false;
  notice_pending_ = false;
  replaying_ = false;
  paused_ = false;
  taking_over_ = false;
  last_ = 0;
  stops_at_end_ = false;
  ahead_ = 0;
}

void TimeTravel::Replay(uint32_t last, bool ends_run) {
  replaying_ = true;
  last_ = last;
  stops_at_end_ = !ends_run;
}

uint32_t TimeTravel::end() const {
  const uint32_t newest = history_.enabled() && !history_.empty() ? history_.newest() : 0;
  return replaying_ ? std::max(newest, last_) : newest;
}

void TimeTravel::TakeOver() {
  if (!replaying_) return;
  replaying_ = false;
  paused_ = false;
  taking_over_ = true;
  ahead_ = 0;
}

void TimeTravel::Back(bool held, Clock::time_point now) {
  if (held == back_held_) return;
  back_held_ = held;
  if (held) {
    forward_ = false;
    ahead_ = 0;
    back_since_ = now;
    back_from_ = history_.position();
  } else {
    SayBack();
  }
}

void TimeTravel::Forward(bool held) {
  if (!held || history_.position() >= history_.newest()) return;
  back_held_ = false;
  if (!forward_) {
    notice_ = "forward";
    notice_pending_ = true;
  }
  forward_ = true;
}

bool TimeTravel::GoTo(uint32_t boundary) {
  if (!history_.enabled() || history_.empty()) return false;
  back_held_ = false;
  forward_ = false;
  ahead_ = 0;
  const uint32_t newest = history_.newest();
  if (replaying_ && boundary > newest && last_ > newest) {
    // Not played that far yet: from the newest kept moment on, the
    // recording's own bytes bring the run there.
    if (history_.position() != newest && !history_.GoTo(newest)) return false;
    ahead_ = std::min(boundary, last_);
    return true;
  }
  const uint32_t target = std::clamp(boundary, history_.oldest(), newest);
  return target == history_.position() || history_.GoTo(target);
}

// How far back the picture is, when going back ends.
void TimeTravel::SayBack() {
  if (frames_back() == 0) return;
  notice_ = "back ";
  AppendSeconds(notice_, frames_back());
  notice_pending_ = true;
}

// A press goes back one boundary at once, so a tap steps back one frame.
uint32_t TimeTravel::BackDistance(Clock::time_point now) const {
  double left = std::chrono::duration<double>(now - back_since_).count();
  double rate = kRunFramesPerSecond;
  double frames = 1;
  for (int k = 0; k < kDoublings && left > 0; ++k) {
    const double part = std::min(left, 1.0);
    frames += rate * part;
    left -= part;
    rate *= 2;
  }
  if (left > 0) frames += rate * left;
  return frames >= 4e9 ? 4000000000u : static_cast<uint32_t>(frames);
}

TimeTravel::Step TimeTravel::AtBoundary(uint32_t boundary, bool person_acted,
                                        Clock::time_point now) {
  const bool acting = person_acted || taking_over_;
  // A host that lost count lives its boundary: the history starts again there.
  // A recording paused stays paused without a history too, and stops at
  // its end.
  if (!history_.enabled() || history_.empty() || boundary != history_.position()) {
    return {replaying_ && !acting && HoldsReplay(boundary) ? Turn::kShow : Turn::kLive, boundary};
  }
  if (acting) {
    // What the person does ends going back and forth: holding the key on
    // goes back only after another press.
    back_held_ = false;
    forward_ = false;
    return {Turn::kLive, boundary};
  }
  if (back_held_) {
    const uint32_t oldest = history_.oldest();
    const uint32_t distance = BackDistance(now);
    const uint32_t target =
        back_from_ > oldest && back_from_ - oldest > distance ? back_from_ - distance : oldest;
    if (target != history_.position() && !history_.GoTo(target)) {
      back_held_ = false;  // refused: the history starts again where the system stands
      return {Turn::kLive, history_.empty() ? boundary : history_.position()};
    }
    return {Turn::kShow, history_.position()};
  }
  if (history_.position() < history_.newest()) {
    const bool on = forward_ || (replaying_ && !paused_);
    return {on ? Turn::kKept : Turn::kShow, history_.position()};
  }
  if (forward_) {
    forward_ = false;
    notice_ = "back to the present";
    notice_pending_ = true;
  }
  if (replaying_ && HoldsReplay(boundary)) return {Turn::kShow, boundary};
  return {Turn::kLive, boundary};
}

// A recording played, at the newest boundary: whether it stays there. Run
// ahead, it goes on until it gets where it was put; at its end it stops,
// paused, and says how to go on.
bool TimeTravel::HoldsReplay(uint32_t boundary) {
  if (ahead_ != 0 && boundary < ahead_) return false;
  // Played or run ahead to its end, it says so, paused or not.
  const bool arrived = ahead_ != 0 || !paused_;
  ahead_ = 0;
  if (AtReplayEnd(boundary) && arrived) {
    paused_ = true;
    notice_ = "end of the recording: Take over to play on";
    notice_pending_ = true;
  }
  return paused_;
}

std::span<const uint8_t> TimeTravel::Live(uint32_t boundary, const KeyByteQueue& held,
                                          RecordingHook* recorder) {
  std::size_t count = 0;
  // Taking over a recording at its newest boundary drops the future it had
  // not played yet: a branch too, with nothing kept to cut.
  const bool taking_over = std::exchange(taking_over_, false);
  if (history_.enabled() && !history_.empty() && boundary == history_.position() &&
      (boundary < history_.newest() || taking_over)) {
    // The restored moment may have keys down that went up since; a
    // keyboard would have sent their releases, so the branch gets them and
    // its recording holds them.
    if (system_.key_down != nullptr) {
      for (uint8_t make = 1; make < kScanBreakBit; ++make) {
        if (system_.key_down(make) && !held.Held(make)) {
          releases_[count++] = static_cast<uint8_t>(make | kScanBreakBit);
        }
      }
    }
    // Taken over at the recording's end, nothing of it is dropped: the
    // person plays on after it.
    const bool after_end = taking_over && boundary == history_.newest() && AtReplayEnd(boundary);
    if (recorder != nullptr) {
      if (boundary < history_.newest()) recorder->CutBackTo(boundary);
      notice_ = (after_end ? "played on live from boundary " : "a new branch from boundary ") +
                std::to_string(boundary) + " (";
      AppendRunTime(notice_, boundary);
      notice_ += after_end ? "), where the recording ended" : "): what followed it was dropped";
      recorder->Comment(notice_);
    }
    notice_ = after_end ? "live from " : "new branch from ";
    AppendRunTime(notice_, boundary);
    notice_pending_ = true;
  }
  history_.AtBoundary(boundary);
  return {releases_.data(), count};
}

uint32_t TimeTravel::frames_back() const {
  if (!history_.enabled() || history_.empty()) return 0;
  return history_.newest() - history_.position();
}

void AppendSeconds(std::string& text, uint32_t frames) {
  // Tenths, rounded down, so the moment shown is never said to be nearer.
  const uint64_t tenths = uint64_t{frames} * 10 / kRunFramesPerSecond;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%llu.%llu s", static_cast<unsigned long long>(tenths / 10),
                static_cast<unsigned long long>(tenths % 10));
  text += digits;
}

void AppendTimeBack(std::string& text, uint32_t frames) {
  text += kMinusSign;
  AppendSeconds(text, frames);
}

void AppendRunTime(std::string& text, uint32_t boundary) {
  // The first boundary is the run's start.
  const uint32_t seconds = (boundary > 0 ? boundary - 1 : 0) / kRunFramesPerSecond;
  char digits[24];
  std::snprintf(digits, sizeof digits, "%02u:%02u", seconds / 60, seconds % 60);
  text += digits;
}

}  // namespace tw::hosts
