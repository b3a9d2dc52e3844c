// SPDX-License-Identifier: MIT
#include "entry/page_recording.h"

#include <utility>

#include "hosts/scripted/script_file.h"

namespace tw::entry {

// Turns a recording's text into a script or a readable reason for refusing it; the size is tested
// first, so an oversized text never reaches the parser.
std::variant<hosts::ReplayScript, std::string> ReadPageRecording(std::string_view text) {
  if (text.size() > hosts::kLargestScriptBytes) return std::string("it is larger than 64 MiB");
  auto parsed = hosts::ParseReplayScript(text);
  if (const auto* error = std::get_if<hosts::ScriptError>(&parsed))
    return "line " + std::to_string(error->line_number) + ": " + error->message;
  return std::get<hosts::ReplayScript>(std::move(parsed));
}

}  // namespace tw::entry
