// SPDX-License-Identifier: MIT
#include "hosts/common/mode_notice.h"

#include <charconv>

#include "hosts/common/status_text.h"

namespace tw::hosts {
namespace {

// Puts the differences between two readings of the flags into words at the end of a caller's
// string. ComposeModeNotice compares the flags in a fixed order, which is the order of the parts,
// and each part starts through Begin so that the commas fall right.
class Notice {
 public:
  explicit Notice(std::string& text) : text_(text), start_(text.size()) {}

  void Switch(bool before, bool after, const char* what) {
    if (before == after) return;
    Begin();
    text_ += what;
    text_ += after ? " on" : " off";
  }

  // Begins another part of the notice; returns the text to append it to.
  std::string& Begin() {
    if (text_.size() > start_) text_ += ", ";
    return text_;
  }

  bool Any() const { return text_.size() > start_; }

 private:
  std::string& text_;
  // The length on entry: text already there is kept, gets no comma after it and does not count as
  // a change.
  std::size_t start_;
};

}  // namespace

bool ComposeModeNotice(const RunFlags& before, const RunFlags& after, std::string& text) {
  Notice notice(text);
  if (before.paused != after.paused) notice.Begin() += after.paused ? "paused" : "running";
  if (before.motion != after.motion) {
    // Fire is a mode of its own; leaving it names what the particles are now.
    if (after.motion == Motion::kFire || before.motion == Motion::kFire) {
      notice.Switch(before.motion == Motion::kFire, after.motion == Motion::kFire, "fire");
      if (after.motion != Motion::kFire) notice.Begin() += MotionWord(after.motion);
    } else {
      // Only liquid and gas are left here, so gas to liquid reads "gas off".
      notice.Switch(before.motion == Motion::kGas, after.motion == Motion::kGas, "gas");
    }
  }
  notice.Switch(before.boil, after.boil, "boil");
  notice.Switch(before.drift, after.drift, "drift");
  if (before.drift_period != after.drift_period) {
    std::string& out = notice.Begin();
    out += "drift period ";
    // Holds the longest 32-bit int, -2147483648 with 11 characters; to_chars writes no terminating
    // null, so the append goes by result.ptr.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, after.drift_period);
    out.append(digits, result.ptr);
  }
  notice.Switch(before.smoothed, after.smoothed, "smoothed view");
  notice.Switch(before.blocked_colours, after.blocked_colours, "blocked colours");
  notice.Switch(before.marking, after.marking, "marking");
  notice.Switch(before.glow, after.glow, "glow");
  if (before.particle_count != after.particle_count) {
    AppendParticleCount(notice.Begin(), after.particle_count);
  }
  return notice.Any();
}

}  // namespace tw::hosts
