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

void NoticeMotion(Motion before, Motion after, Notice& notice) {
  if (before == after) return;
  // Fire is a mode of its own; leaving it names what the particles are now.
  if (after == Motion::kFire || before == Motion::kFire) {
    notice.Switch(before == Motion::kFire, after == Motion::kFire, "fire");
    if (after != Motion::kFire) notice.Begin() += MotionWord(after);
  } else {
    notice.Switch(before == Motion::kGas, after == Motion::kGas, "gas");
  }
}

}  // namespace

bool ComposeModeNotice(const RunFlags& before, const RunFlags& after, std::string& text) {
  Notice notice(text);
  for (const ModeFlagRow& row : kModeFlags) {
    const int32_t was = before[row.flag];
    const int32_t is = after[row.flag];
    switch (row.shown) {
      case ModeFlagShown::kPaused:
        if (was != is) notice.Begin() += is == 0 ? row.word : row.notice;
        break;
      case ModeFlagShown::kMotion:
        NoticeMotion(MotionOf(before), MotionOf(after), notice);
        break;
      case ModeFlagShown::kSwitch:
      case ModeFlagShown::kSwitchNumbered:
        notice.Switch(was != 0, is != 0, row.notice);
        break;
      case ModeFlagShown::kNumber:
        if (was != is) {
          std::string& out = notice.Begin();
          out += row.notice;
          out += ' ';
          char digits[12];
          const auto result = std::to_chars(digits, digits + sizeof digits, is);
          out.append(digits, result.ptr);
        }
        break;
      case ModeFlagShown::kNot:
      case ModeFlagShown::kMotionPart:
        break;
    }
  }
  if (before.particle_count != after.particle_count) {
    AppendParticleCount(notice.Begin(), after.particle_count);
  }
  return notice.Any();
}

}  // namespace tw::hosts
