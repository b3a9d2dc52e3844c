// SPDX-License-Identifier: MIT
// A recording the page opened, read as the runner reads a replay script: the
// script, or why it cannot be played (naming its line, as the runner does).
// Apart from the page's exported entry, so that it builds and is fuzzed
// natively.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "hosts/scripted/replay_script.h"

namespace tw::entry {

std::variant<hosts::ReplayScript, std::string> ReadPageRecording(std::string_view text);

// The same reading in pieces, as the page hands a large recording over
// between its turns: Add takes whole lines, Finish the rest; either says
// why the script cannot be played (empty: not yet known).
class PageRecordingReader {
 public:
  std::string Add(std::string_view lines);
  std::variant<hosts::ReplayScript, std::string> Finish(std::string_view rest);

 private:
  std::optional<std::string> Refusal(std::string_view piece);

  hosts::ReplayScriptReader reader_;
  std::size_t bytes_ = 0;
};

}  // namespace tw::entry
