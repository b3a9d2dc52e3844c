// SPDX-License-Identifier: MIT
#include "entry/page_playback.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/scan_codes.h"
#include "platform/services.h"

namespace tw::entry {

using hosts::ScriptAction;

// Plays a script into one run: Begin hands over its files, CommandLine and NextLine its text, and
// HandOver its input bytes, boundary by boundary. The constructor finds the last boundary any
// capture reaches: 5 pictures from boundary 100 at step 10 end at 100 + 4 * 10 = 140. HandOver and
// LastBoundary hold the run open until then.
PagePlayback::PagePlayback(hosts::ReplayScript script) : script_(std::move(script)) {
  for (const ScriptAction& action : script_.actions) {
    if (action.kind != ScriptAction::Kind::kGif) continue;
    last_capture_ = std::max<uint64_t>(
        last_capture_, uint64_t{action.boundary} + uint64_t{action.pictures - 1u} * action.step);
  }
}

// For one call only: the files are moved out, so a second call would provide an empty set.
void PagePlayback::Begin() {
  begun_ = true;
  platform::ProvideFiles(std::move(script_.files));
  script_.files.clear();
}

PagePlayback::~PagePlayback() {
  // A playback dropped before it began must not withdraw the files of the one now playing.
  if (begun_) platform::ProvideFiles({});
}

std::vector<std::string> PagePlayback::CommandLine() const {
  std::vector<std::string> args;
  if (script_.argument) args.push_back(*script_.argument);
  return args;
}

std::string PagePlayback::NextLine() {
  return next_line_ < script_.typed_lines.size() ? script_.typed_lines[next_line_++] : "";
}

bool PagePlayback::HandOver(uint32_t boundary, hosts::DeliveredBytes& delivered) {
  // Matches by equality, so boundaries must come in order with none that has actions skipped;
  // next_ would stay stuck on a missed one.
  while (next_ < script_.actions.size() && script_.actions[next_].boundary == boundary) {
    const ScriptAction& action = script_.actions[next_++];
    for (const uint8_t byte : action.bytes) {
      if (action.kind == ScriptAction::Kind::kKey) delivered.Key(byte);
      if (action.kind == ScriptAction::Kind::kMouse) delivered.Mouse(byte);
    }
  }
  return next_ == script_.actions.size() && boundary >= last_capture_;
}

// The first boundary is where a script without an 'at' line is carried out.
uint32_t PagePlayback::LastBoundary() const {
  uint64_t last = std::max<uint64_t>(1, last_capture_);
  if (!script_.actions.empty()) last = std::max<uint64_t>(last, script_.actions.back().boundary);
  return static_cast<uint32_t>(std::min<uint64_t>(last, std::numeric_limits<uint32_t>::max()));
}

bool PagePlayback::EndsRun() const {
  const uint32_t last = LastBoundary();
  // Looks back only through actions at the last boundary. Esc at 100 with a capture lasting to 140
  // gives false.
  for (auto action = script_.actions.rbegin(); action != script_.actions.rend(); ++action) {
    if (action->boundary != last) return false;
    if (action->kind == ScriptAction::Kind::kKey && !action->bytes.empty()) {
      return action->bytes.back() == kScanEsc;
    }
  }
  return false;
}

}  // namespace tw::entry
