// SPDX-License-Identifier: MIT
#include "hosts/web/page_status.h"

#include "hosts/common/mode_notice.h"
#include "hosts/common/speed_ladder.h"
#include "hosts/common/status_text.h"

namespace tw::hosts {
namespace {

// Room for the longest line and notice, so that no frame allocates.
constexpr std::size_t kLongestText = 256;

}  // namespace

PageStatus::PageStatus() {
  line_.reserve(kLongestText);
  notice_.reserve(kLongestText);
}

void PageStatus::Start() {
  known_ = false;
}

PageStatus::Changes PageStatus::Update(const RunFlags& flags, int frames_per_second) {
  Changes changes;
  if (known_ && flags == flags_ && frames_per_second == frames_per_second_) return changes;
  if (known_ && flags != flags_) {
    notice_.clear();
    changes.notice = ComposeModeNotice(flags_, flags, notice_);
  }
  known_ = true;
  flags_ = flags;
  frames_per_second_ = frames_per_second;
  line_.clear();
  // The page lists its keys beside the picture, so the line needs no hint.
  ComposeStatusLine(flags, frames_per_second, line_, nullptr);
  changes.line = true;
  return changes;
}

void PageStatus::SpeedChanged(int frames_per_second) {
  notice_ = "speed ";
  AppendSpeed(notice_, frames_per_second);
}

}  // namespace tw::hosts
