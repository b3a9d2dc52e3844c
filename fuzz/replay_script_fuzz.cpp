// SPDX-License-Identifier: MIT
// The replay-script reader on any bytes: it accepts or refuses with a line and
// a message, never anything else; what it accepts is well formed (carried
// files among them: names inside the folder, each once); messages
// show no raw control character; and a script reads the same with CR LF
// line ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_support.h"
#include "hosts/scripted/replay_script.h"

namespace {

using tw::fuzz::Expect;
using tw::hosts::ReplayScript;
using tw::hosts::ScriptAction;
using tw::hosts::ScriptError;
using Parsed = std::variant<ReplayScript, ScriptError>;

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative,
// compare below 0x20 and count as a control character. Tab, carriage return and line feed do
// count.
bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void CheckError(std::string_view text, const ScriptError& error) {
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  Expect(error.line_number >= 1 && error.line_number <= lines,
         "an error names no line of the text");
  Expect(!error.message.empty(), "an error without a message");
  // Line feeds count as control characters, so this also holds the message to one line.
  Expect(!HasControlCharacter(error.message), "a raw control character in: " + error.message);
}

// last_boundary carries the previous action's boundary from call to call. Equal boundaries pass:
// 5, 5, 7 is in order, 5, 4 is not.
void CheckAction(const ScriptAction& action, uint32_t& last_boundary) {
  Expect(action.boundary >= 1 && action.boundary >= last_boundary, "boundaries go back");
  last_boundary = action.boundary;
  Expect(action.line_number >= 1, "an action without its line");
  if (action.kind == ScriptAction::Kind::kKey || action.kind == ScriptAction::Kind::kMouse) {
    // A line without bytes only makes the run reach its boundary.
  } else {
    if (action.kind == ScriptAction::Kind::kGif) {
      // With no pictures, the subtraction below would wrap to 4294967295.
      Expect(action.pictures >= 1 && action.step >= 1, "a gif without pictures or step");
      // Added in 64 bits so that the sum cannot wrap: boundary 4294967290 with 3 pictures at step
      // 3 ends at 4294967296, one too far, where 32 bits would give 0 and pass.
      Expect(uint64_t{action.boundary} + uint64_t{action.pictures - 1u} * action.step <=
                 uint64_t{0xFFFFFFFF},
             "a gif's last picture beyond the last boundary");
    }
    // The empty test comes first because front() and back() need at least one character.
    Expect(!action.path.empty() && !IsBlank(action.path.front()) && !IsBlank(action.path.back()),
           "a path empty or with blanks around it");
    Expect(action.path.find('\0') == std::string::npos, "a path with a NUL byte");
  }
}

void CheckText(std::string_view text) {
  Expect(text.find('\0') == std::string_view::npos && text.find('\n') == std::string_view::npos,
         "a line's text holds a NUL byte or a line feed");
}

// A carried file's name stays in the folder and names each file once.
void CheckFiles(const ReplayScript& script) {
  for (std::size_t i = 0; i < script.files.size(); ++i) {
    const std::string& name = script.files[i].name;
    // The closing slash has to be caught here: the loop below splits "a/" into "a" and an empty
    // rest, and stops without seeing an empty part.
    Expect(!name.empty() && name.front() != '/' && name.back() != '/',
           "a file name empty, absolute or naming a folder");
    Expect(name.find('\0') == std::string::npos && name.find('\n') == std::string::npos,
           "a file name with a NUL byte or a line feed");
    std::string_view rest = name;
    while (!rest.empty()) {
      // Without a further slash, find gives npos, and the minimum makes the rest the last part.
      const std::size_t slash = std::min(rest.find('/'), rest.size());
      const std::string_view part = rest.substr(0, slash);
      // Whole parts are compared, so "..a" passes, while "a//b" fails on its empty middle part.
      Expect(!part.empty() && part != "." && part != "..",
             "a file name with an empty, . or .. part");
      // Steps over the part and its slash; the last part has no slash, so the minimum keeps the
      // removal within the view.
      rest.remove_prefix(std::min(slash + 1, rest.size()));
    }
    for (std::size_t j = 0; j < i; ++j) Expect(script.files[j].name != name, "a file given twice");
  }
}

void CheckScript(const ReplayScript& script) {
  CheckFiles(script);
  if (script.argument) CheckText(*script.argument);
  for (const std::string& line : script.typed_lines) CheckText(line);
  // Starts below the lowest boundary allowed, so the first action need only be at 1 or later.
  uint32_t last_boundary = 0;
  for (const ScriptAction& action : script.actions) CheckAction(action, last_boundary);
}

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
  return a.kind == b.kind && a.boundary == b.boundary && a.bytes == b.bytes && a.path == b.path &&
         a.pictures == b.pictures && a.step == b.step && a.line_number == b.line_number;
}

// Equal indexes mean both hold the same alternative, so the std::get calls on b cannot throw. Two
// refusals match only with the same line and message.
bool SameResult(const Parsed& a, const Parsed& b) {
  if (a.index() != b.index()) return false;
  if (const auto* error = std::get_if<ScriptError>(&a)) {
    const auto& other = std::get<ScriptError>(b);
    return error->line_number == other.line_number && error->message == other.message;
  }
  const auto& x = std::get<ReplayScript>(a);
  const auto& y = std::get<ReplayScript>(b);
  if (x.argument != y.argument || x.typed_lines != y.typed_lines) return false;
  // The loop indexes both lists by x's size, so the sizes must agree first.
  if (x.files.size() != y.files.size()) return false;
  for (std::size_t i = 0; i < x.files.size(); ++i) {
    if (x.files[i].name != y.files[i].name || x.files[i].bytes != y.files[i].bytes) return false;
  }
  if (x.actions.size() != y.actions.size()) return false;
  for (std::size_t i = 0; i < x.actions.size(); ++i) {
    if (!SameAction(x.actions[i], y.actions[i])) return false;
  }
  return true;
}

// "a\nb" becomes "a\r\nb"; a last line without a line feed gains nothing. The count of line feeds
// stays, so line numbers can be compared too.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Parsed parsed = tw::hosts::ParseReplayScript(text);
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    CheckError(text, *error);
  } else {
    CheckScript(std::get<ReplayScript>(parsed));
  }
  // Without carriage returns of its own, the text reads the same in CR LF.
  if (text.find('\r') == std::string_view::npos) {
    // Refused texts are compared as well as accepted ones.
    Expect(SameResult(parsed, tw::hosts::ParseReplayScript(WithCrLf(text))),
           "the CR LF form reads differently");
  }
  return 0;
}
