// SPDX-License-Identifier: MIT
// The replay script: the command line, the console lines and the input bytes
// with the frame boundary before which each arrives, as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services.h"

namespace tw::hosts {

struct ScriptAction {
  enum class Kind { kKey, kMouse, kDump, kPng, kGif };
  Kind kind = Kind::kKey;
  uint32_t boundary = 0;
  std::vector<uint8_t> bytes;  // kKey, kMouse
  std::string path;            // kDump, kPng, kGif
  uint16_t pictures = 0;       // kGif: how many, one every `step` boundaries
  uint16_t step = 0;
  int line_number = 0;
};

struct ReplayScript {
  std::optional<std::string> argument;
  std::vector<std::string> typed_lines;
  std::vector<ScriptAction> actions;  // in boundary order
  // The files the run finds before the disk; names relative, without "." or
  // empty parts, each once.
  std::vector<platform::ProvidedFile> files;
};

struct ScriptError {
  int line_number = 0;
  std::string message;
};

std::variant<ReplayScript, ScriptError> ParseReplayScript(std::string_view text);

// The same reading a piece at a time, for a script too large to read in one
// go without keeping a page waiting: Add takes whole lines (a piece ends at a
// line end), Finish the rest. The pieces read as their text read whole does.
class ReplayScriptReader {
 public:
  ReplayScriptReader();
  ~ReplayScriptReader();
  ReplayScriptReader(const ReplayScriptReader&) = delete;
  ReplayScriptReader& operator=(const ReplayScriptReader&) = delete;

  // Why the script cannot be played, once a line of it says so; the pieces
  // after that are not read.
  std::optional<ScriptError> Add(std::string_view lines);
  std::variant<ReplayScript, ScriptError> Finish(std::string_view rest);

 private:
  class Parser;
  std::unique_ptr<Parser> parser_;
  std::optional<ScriptError> error_;
};

}  // namespace tw::hosts
