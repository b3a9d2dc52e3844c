// SPDX-License-Identifier: MIT
#include "hosts/common/status_texts.h"

#include "hosts/common/mode_notice.h"
#include "hosts/common/speed_ladder.h"
#include "hosts/common/status_text.h"
#include "hosts/common/time_travel.h"

namespace tw::hosts {
namespace {

// Room for the longest line and notice, so that no frame allocates.
constexpr std::size_t kLongestText = 256;

// Whether the line and the notice show the two alike: a flag they never show
// (the speaker) changes nothing the host shows.
bool ShownAlike(const RunFlags& a, const RunFlags& b) {
  if (a.particle_count != b.particle_count) return false;
  for (const ModeFlagRow& row : kModeFlags) {
    if (row.shown != ModeFlagShown::kNot && a[row.flag] != b[row.flag]) return false;
  }
  return true;
}

}  // namespace

StatusTexts::StatusTexts(const char* keys_hint) : keys_hint_(keys_hint) {
  line_.reserve(kLongestText);
  notice_.reserve(kLongestText);
}

void StatusTexts::Start() {
  known_ = false;
}

StatusTexts::Changes StatusTexts::Update(const RunFlags& flags, int frames_per_second,
                                         uint32_t frames_back) {
  Changes changes;
  const bool alike = known_ && ShownAlike(flags, flags_);
  if (alike && frames_per_second == frames_per_second_ && frames_back == frames_back_) {
    return changes;
  }
  if (known_ && !alike) {
    notice_.clear();
    changes.notice = ComposeModeNotice(flags_, flags, notice_);
  }
  known_ = true;
  flags_ = flags;
  frames_per_second_ = frames_per_second;
  frames_back_ = frames_back;
  line_.clear();
  ComposeStatusLine(flags, frames_per_second, line_, nullptr);
  if (frames_back > 0) {
    line_ += "  ";
    AppendTimeBack(line_, frames_back);
  }
  if (keys_hint_ != nullptr) {
    line_ += "  ";
    line_ += keys_hint_;
  }
  changes.line = true;
  return changes;
}

void StatusTexts::SpeedChanged(int frames_per_second) {
  notice_ = "speed ";
  AppendSpeed(notice_, frames_per_second);
}

}  // namespace tw::hosts
