// SPDX-License-Identifier: MIT
#include "entry/page_recording.h"

#include <utility>

#include "hosts/scripted/script_file.h"

namespace tw::entry {

namespace {

std::string LineRefusal(const hosts::ScriptError& error) {
  return "line " + std::to_string(error.line_number) + ": " + error.message;
}

}  // namespace

std::variant<hosts::ReplayScript, std::string> ReadPageRecording(std::string_view text) {
  return PageRecordingReader().Finish(text);
}

// The size is checked before any of the piece is read, as a whole script
// over the limit is refused before its first line.
std::optional<std::string> PageRecordingReader::Refusal(std::string_view piece) {
  bytes_ += piece.size();
  if (bytes_ > hosts::kLargestScriptBytes) return std::string("it is larger than 64 MiB");
  return std::nullopt;
}

std::string PageRecordingReader::Add(std::string_view lines) {
  if (auto refusal = Refusal(lines)) return *refusal;
  if (auto error = reader_.Add(lines)) return LineRefusal(*error);
  return {};
}

std::variant<hosts::ReplayScript, std::string> PageRecordingReader::Finish(std::string_view rest) {
  if (auto refusal = Refusal(rest)) return *refusal;
  auto read = reader_.Finish(rest);
  if (const auto* error = std::get_if<hosts::ScriptError>(&read)) return LineRefusal(*error);
  return std::get<hosts::ReplayScript>(std::move(read));
}

}  // namespace tw::entry
