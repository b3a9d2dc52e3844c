// SPDX-License-Identifier: MIT
#include "hosts/scripted/replay_script.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "hosts/common/shown_text.h"
#include "hosts/scripted/base64.h"
#include "hosts/scripted/repeated_names.h"

namespace tw::hosts {

namespace {

// Reads a replay script line by line into a list of files, typed lines and timed actions, stopping
// at the first error. The free functions cut words and check single values without knowing the
// line; the parser adds the line number and the rules that span lines, such as order and
// duplicates. Views into the script text are passed down, and what is kept is copied into the
// result, so the result does not depend on the text afterwards.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  // Leading blanks go first, so an empty word means the line is used up.
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// For arg and type: everything after the keyword and the one blank after it.
// Returns nothing when the line does not start with that keyword.
std::optional<std::string_view> TextAfterKeyword(std::string_view line, std::string_view keyword) {
  // A line shorter than the keyword simply compares unequal, since substr stops at the end.
  if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
  std::string_view rest = line.substr(keyword.size());
  if (rest.empty()) return rest;
  // Keeps "argx" from passing as arg; it ends up as an unknown command.
  if (!IsBlank(rest.front())) return std::nullopt;
  // Drops one blank only: "type  a" yields " a", with its second blank kept.
  return rest.substr(1);
}

std::optional<uint8_t> ParseHexByte(std::string_view word) {
  // Two hex digits reach at most 255, so the cast below loses nothing.
  if (word.empty() || word.size() > 2) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  // Parsing must use up the word: "0x" stops at the x and is refused.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// In quotes, with its control characters escaped.
std::string Quoted(std::string_view text) {
  return "'" + ShownText(text) + "'";
}

// The next line and the rest after its line end. A carriage return right
// before the line feed belongs to the line end, so CR LF scripts read the same.
std::string_view NextLine(std::string_view& text) {
  // Without a line feed, end is npos and substr takes all that is left.
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // Emptying the view after the last line is what ends the caller's loop.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// How many lines start with "file", blanks aside: found word by word, so
// that a script of millions of other lines is not gone through twice.
std::size_t FileLinesIn(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("file"); at != std::string_view::npos;
       at = text.find("file", at + 4)) {
    std::size_t start = at;
    while (start > 0 && IsBlank(text[start - 1])) --start;
    if (start == 0 || text[start - 1] == '\n') ++count;
  }
  return count;
}

constexpr uint32_t kLastBoundary = std::numeric_limits<uint32_t>::max();  // a dump holds 4 bytes

// A boundary, or why the word is none.
std::variant<uint32_t, std::string> ParseBoundary(std::string_view word) {
  const std::string not_a_frame = Quoted(word) + " is not a frame number of at least 1";
  if (word.empty() || word.front() == '+' || word.front() == '-') return not_a_frame;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 10);
  // Tested before the range: from_chars passes over all the digits even when they overflow, so
  // 4294967296 gets the "too large" message, while 4294967296x is called no frame number.
  if (end != word.data() + word.size()) return not_a_frame;
  if (error == std::errc::result_out_of_range) {
    return Quoted(word) + " is too large for a frame number; the largest is " +
           std::to_string(kLastBoundary);
  }
  if (error != std::errc() || value < 1) return not_a_frame;
  return value;
}

// A whole number from 1 to 65535, or why the word is none.
std::variant<uint16_t, std::string> ParseCount(std::string_view word, std::string_view what) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 10);
  // The value is read as 32 bits so that 65536 can be seen and refused instead of wrapping to 0.
  if (word.empty() || word.front() == '+' || word.front() == '-' ||
      end != word.data() + word.size() || error != std::errc() || value < 1 || value > 65535) {
    return Quoted(word) + " is not " + std::string(what) + " from 1 to 65535";
  }
  return static_cast<uint16_t>(value);
}

// Puts the name of a script's file with its "." and empty parts left out in
// plain; returns an empty string, or why it cannot be one: it must stay
// inside the folder the run looks in.
std::string FileName(const std::string_view given, std::string& plain) {
  std::string_view name = given;
  if (name.empty()) return "a 'file' line needs a name after its base64 text";
  if (name.front() == '/') {
    return Quoted(name) + " is an absolute name; a script's file names are relative";
  }
  // A trailing slash has to be caught here, because the loop drops empty parts and would turn "a/"
  // into "a".
  if (name.back() == '/') return Quoted(name) + " names a folder, not a file";
  while (!name.empty()) {
    // With no slash left, the part runs to the end and the remove_prefix below empties the name,
    // which ends the loop. "a//./b" goes through as "a", "", "." and "b", and becomes "a/b".
    const std::size_t slash = std::min(name.find('/'), name.size());
    const std::string_view part = name.substr(0, slash);
    name.remove_prefix(std::min(slash + 1, name.size()));
    // Refused wherever it stands, even in "a/../b", which would come back inside the folder.
    if (part == "..") {
      return Quoted(given) +
             ": a 'file' name may not have a '..' part, which would leave the folder";
    }
    if (part.empty() || part == ".") continue;
    if (!plain.empty()) plain += '/';
    plain += part;
  }
  // Reached by names such as "." or "./.", whose parts were all skipped.
  if (plain.empty()) return "a 'file' name must name a file, not the folder itself";
  return {};
}

}  // namespace

class ReplayScriptReader::Parser {
 public:
  std::optional<ScriptError> Add(std::string_view text) {
    // Room for every file line of the piece at once: a script of millions
    // of them would otherwise spend its time moving the earlier ones.
    const std::size_t files = FileLinesIn(text);
    RoomFor(script_.files, files);
    RoomFor(file_lines_, files);
    while (!text.empty()) {
      const bool has_line_end = text.find('\n') != std::string_view::npos;
      const std::string_view line = NextLine(text);
      ++line_number_;
      // A script cut short (a recording on a full disk) may end inside a
      // line, which could then mean something else: "at 9 key 1" for
      // "at 9 key 1C". Only a blank or comment line loses nothing.
      if (!has_line_end && !Trim(line).empty() && Trim(line).front() != '#') {
        return FirstError(
            Fail("the last line has no line end: the script may have been cut short inside it"));
      }
      // No path or text with a NUL can be what was meant: the system would
      // see only what comes before it.
      if (line.find('\0') != std::string_view::npos) {
        return FirstError(Fail("the line holds a NUL byte, which no script line may hold"));
      }
      if (auto error = ParseLine(line)) return FirstError(std::move(error));
    }
    return std::nullopt;
  }

  // The script, or the first repeated file name, which can only be known
  // once every line is in.
  std::variant<ReplayScript, ScriptError> Take() {
    if (auto repeated = RepeatedFile()) return *repeated;
    return std::move(script_);
  }

 private:
  // Grows by at least half again, so that a script read in many pieces
  // still moves each earlier entry only a few times.
  template <typename Entries>
  static void RoomFor(Entries& entries, std::size_t more) {
    const std::size_t needed = entries.size() + more;
    if (needed > entries.capacity()) entries.reserve(std::max(needed, entries.capacity() * 3 / 2));
  }

  // Returns the optional the line parsers return, so they can fail in a single return statement.
  std::optional<ScriptError> Fail(std::string message) {
    return ScriptError{line_number_, std::move(message)};
  }

  // Names are compared once, all together, when the script has been read or
  // a line is refused: a repeated name comes first, since its line does.
  std::optional<ScriptError> RepeatedFile() const {
    const std::optional<RepeatedName> repeated = FirstRepeatedName(script_.files);
    if (!repeated) return std::nullopt;
    return ScriptError{file_lines_[repeated->second],
                       "a second 'file' line for " + Quoted(script_.files[repeated->second].name) +
                           " (the first is line " + std::to_string(file_lines_[repeated->first]) +
                           ")"};
  }

  ScriptError FirstError(std::optional<ScriptError> error) const {
    if (auto repeated = RepeatedFile()) return *repeated;
    return *error;
  }

  std::optional<ScriptError> ParseLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
    // Only the front is cut, because trailing blanks belong to an arg or type text. A non-blank
    // character is sure to be found, as trimmed was not empty.
    const std::string_view from_keyword = line.substr(line.find_first_not_of(" \t"));
    if (auto text = TextAfterKeyword(from_keyword, "arg")) {
      // Tests presence, not content: a bare "arg" stores an empty argument, and a second arg line
      // after it still fails.
      if (script_.argument) return Fail("a second 'arg' line; a script has at most one");
      script_.argument = std::string(*text);
      return std::nullopt;
    }
    if (auto text = TextAfterKeyword(from_keyword, "type")) {
      script_.typed_lines.emplace_back(*text);
      return std::nullopt;
    }
    if (auto text = TextAfterKeyword(from_keyword, "file")) return ParseFile(*text);
    // The trimmed line will do from here on, as no action keeps blanks at the line's end.
    std::string_view rest = trimmed;
    const std::string_view command = NextWord(rest);
    if (command != "at") {
      return Fail("unknown command " + Quoted(command) + " (expected arg, type, file or at)");
    }
    return ParseAt(rest);
  }

  // BASE64, one blank, then the name: the rest of the line, blanks included.
  std::optional<ScriptError> ParseFile(std::string_view text) {
    if (last_boundary_ != 0) {
      return Fail("a 'file' line after an 'at' line; a script's files come before its first 'at'");
    }
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view encoded = text.substr(0, end);
    const std::string_view given = end < text.size() ? text.substr(end + 1) : std::string_view();
    std::string plain;
    if (const std::string why = FileName(given, plain); !why.empty()) return Fail(why);
    auto bytes = DecodeBase64(encoded);
    if (!bytes) return Fail("the file " + Quoted(given) + " is not in standard base64");
    script_.files.push_back({std::move(plain), std::move(*bytes)});
    file_lines_.push_back(line_number_);
    return std::nullopt;
  }

  std::optional<ScriptError> ParseAt(std::string_view rest) {
    const auto parsed = ParseBoundary(NextWord(rest));
    if (const auto* why = std::get_if<std::string>(&parsed)) return Fail(*why);
    const uint32_t boundary = std::get<uint32_t>(parsed);
    // An equal boundary is accepted, and such actions keep the script's order. This check is what
    // keeps the actions sorted without a sort.
    if (boundary < last_boundary_) {
      return Fail("frame " + std::to_string(boundary) + " comes after frame " +
                  std::to_string(last_boundary_) + "; 'at' lines must not go back");
    }
    last_boundary_ = boundary;
    ScriptAction action;
    action.boundary = boundary;
    action.line_number = line_number_;
    const std::string_view kind = NextWord(rest);
    if (kind == "key" || kind == "mouse") {
      action.kind = kind == "key" ? ScriptAction::Kind::kKey : ScriptAction::Kind::kMouse;
      return AddBytes(action, rest);
    }
    if (kind == "dump" || kind == "png") {
      action.kind = kind == "dump" ? ScriptAction::Kind::kDump : ScriptAction::Kind::kPng;
      // The path is the whole rest of the line, so blanks inside it are kept and those around it
      // dropped.
      action.path = std::string(Trim(rest));
      if (action.path.empty()) return Fail(Quoted(kind) + " needs a file path");
      script_.actions.push_back(std::move(action));
      return std::nullopt;
    }
    if (kind == "gif") return AddGif(action, rest);
    return Fail("unknown action " + Quoted(kind) + " (expected key, mouse, dump, png or gif)");
  }

  std::optional<ScriptError> AddGif(ScriptAction& action, std::string_view rest) {
    action.kind = ScriptAction::Kind::kGif;
    const auto pictures = ParseCount(NextWord(rest), "a number of pictures");
    // Index 1 is the variant's message, index 0 the number.
    if (pictures.index() == 1) return Fail(std::get<1>(pictures));
    const auto step = ParseCount(NextWord(rest), "a step in frames");
    if (step.index() == 1) return Fail(std::get<1>(step));
    // Both are at least 1 by now, so pictures - 1 in the check below cannot wrap.
    action.pictures = std::get<0>(pictures);
    action.step = std::get<0>(step);
    action.path = std::string(Trim(rest));
    if (action.path.empty()) return Fail("'gif' needs a file path after its count and step");
    // The last picture's boundary must be one a dump could name.
    if (uint64_t{action.boundary} + uint64_t{action.pictures - 1u} * action.step > kLastBoundary) {
      // Frame 10 with 3 pictures and step 5 ends at 10 + 2 * 5 = 20. The sum is taken in 64 bits,
      // where it cannot overflow before it is compared.
      return Fail("the last picture would come after frame " + std::to_string(kLastBoundary));
    }
    script_.actions.push_back(std::move(action));
    return std::nullopt;
  }

  std::optional<ScriptError> AddBytes(ScriptAction& action, std::string_view rest) {
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
      const std::optional<uint8_t> byte = ParseHexByte(word);
      if (!byte) return Fail(Quoted(word) + " is not a byte of one or two hex digits");
      action.bytes.push_back(*byte);
    }
    // No bytes hand nothing over: the line only makes the run reach its
    // boundary, as a recording saved there ends.
    script_.actions.push_back(std::move(action));
    return std::nullopt;
  }

  ReplayScript script_;
  std::vector<int> file_lines_;  // the line of each of script_.files
  int line_number_ = 0;
  // The latest 'at' frame: the lower limit for the next one, and once set, the end of the file
  // lines.
  uint32_t last_boundary_ = 0;
};

ReplayScriptReader::ReplayScriptReader() : parser_(std::make_unique<Parser>()) {}
ReplayScriptReader::~ReplayScriptReader() = default;

std::optional<ScriptError> ReplayScriptReader::Add(std::string_view lines) {
  if (!error_) error_ = parser_->Add(lines);
  return error_;
}

std::variant<ReplayScript, ScriptError> ReplayScriptReader::Finish(std::string_view rest) {
  if (auto error = Add(rest)) return *error;
  return parser_->Take();
}

std::variant<ReplayScript, ScriptError> ParseReplayScript(std::string_view text) {
  return ReplayScriptReader().Finish(text);
}

}  // namespace tw::hosts
