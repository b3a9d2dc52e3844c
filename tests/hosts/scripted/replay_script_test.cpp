// SPDX-License-Identifier: MIT
// The replay script's grammar: what each line means and which lines are refused.
#include "hosts/scripted/replay_script.h"

#include <string>
#include <string_view>
#include <variant>

#include "gtest/gtest.h"

namespace tw::hosts {
namespace {

// The tests hand script text to ParseReplayScript, which returns either a script or an error with
// a line number. Accepted text goes through this helper, which turns an unexpected error into a
// test failure and returns an empty script; refused text mostly goes through ParseError, its
// mirror image. The cases cover each kind of line in turn, with its limits tested on both sides
// where it has any.
ReplayScript ParseOk(const std::string& text) {
  auto parsed = ParseReplayScript(text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line_number << ": " << error->message;
    return {};
  }
  return std::get<ReplayScript>(parsed);
}

// One blank separates the keyword from its text and all others belong to the text, at both ends. A
// bare "type" is an empty line typed, not an error. Comments and blank lines leave nothing behind.
TEST(ReplayScript, ArgAndTypeKeepTheirTextAfterOneBlank) {
  const ReplayScript script = ParseOk(
      "arg  my picture.raw \n"
      "type  12\n"
      "type\n"
      "type 7   \n"
      "# a comment\n"
      "\n"
      "   \n");
  ASSERT_TRUE(script.argument.has_value());
  EXPECT_EQ(*script.argument, " my picture.raw ");
  ASSERT_EQ(script.typed_lines.size(), 3u);
  EXPECT_EQ(script.typed_lines[0], " 12");
  EXPECT_EQ(script.typed_lines[1], "");
  EXPECT_EQ(script.typed_lines[2], "7   ");
  EXPECT_TRUE(script.actions.empty());
}

// Here, unlike in arg and type, blanks around the line do not count, and the path loses those at
// its end but keeps the one inside. Bytes are one or two hex digits in either case, so "3" is
// 0x03.
TEST(ReplayScript, AtLinesCarryBoundaryKindBytesAndPaths) {
  const ReplayScript script = ParseOk(
      "  at 1 key 1e 9E e0 4d\n"
      "at 1 mouse 40 7F 3\t\n"
      "at 20 dump out/state one.bin  \n"
      "at 20 png shot.png\n");
  ASSERT_EQ(script.actions.size(), 4u);
  EXPECT_EQ(script.actions[0].kind, ScriptAction::Kind::kKey);
  EXPECT_EQ(script.actions[0].boundary, 1u);
  EXPECT_EQ(script.actions[0].bytes, (std::vector<uint8_t>{0x1E, 0x9E, 0xE0, 0x4D}));
  EXPECT_EQ(script.actions[1].kind, ScriptAction::Kind::kMouse);
  EXPECT_EQ(script.actions[1].bytes, (std::vector<uint8_t>{0x40, 0x7F, 0x03}));
  EXPECT_EQ(script.actions[2].kind, ScriptAction::Kind::kDump);
  EXPECT_EQ(script.actions[2].path, "out/state one.bin");
  // Lines are counted from 1.
  EXPECT_EQ(script.actions[2].line_number, 3);
  EXPECT_EQ(script.actions[3].kind, ScriptAction::Kind::kPng);
  EXPECT_EQ(script.actions[3].boundary, 20u);
}

// A line with no bytes hands nothing over; it only makes the run reach its
// boundary (a recording saved at a boundary ends with one).
TEST(ReplayScript, AKeyOrMouseLineWithoutBytesIsAnActionThatCarriesNothing) {
  const ReplayScript script = ParseOk("type 1\nat 2 key 1E\nat 520 key\nat 520 mouse  \n");
  ASSERT_EQ(script.actions.size(), 3u);
  EXPECT_EQ(script.actions[1].kind, ScriptAction::Kind::kKey);
  EXPECT_EQ(script.actions[1].boundary, 520u);
  EXPECT_TRUE(script.actions[1].bytes.empty());
  EXPECT_EQ(script.actions[2].kind, ScriptAction::Kind::kMouse);
  EXPECT_TRUE(script.actions[2].bytes.empty());
}

TEST(ReplayScript, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"arg a\narg b\n", 2},              // at most one argument
      {"at 0 key 01\n", 1},               // boundaries start at 1
      {"at -1 key 01\n", 1},              //
      {"at +2 key 01\n", 1},              //
      {"at 99999999999 key 01\n", 1},     // beyond 32 bits
      {"at x key 01\n", 1},               //
      {"at 5 key 01\nat 4 key 01\n", 2},  // boundaries may not go back
      {"at 3 key 100\n", 1},              // more than two hex digits
      {"at 3 key g1\n", 1},               //
      {"at 3 dump\n", 1},                 // no path
      {"at 3 png   \n", 1},               //
      {"at 3 wiggle 01\n", 1},            // unknown action
      {"\n# fine\npress 01\n", 3},        // unknown command
      {"arguments x\n", 1},               // a keyword must stand alone
      {"typed x\n", 1},                   //
      {"at\n", 1},                        //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseReplayScript(c.text);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    EXPECT_EQ(std::get<ScriptError>(parsed).line_number, c.line);
    EXPECT_FALSE(std::get<ScriptError>(parsed).message.empty());
  }
}

// Takes a string_view so that text with a NUL byte arrives whole; a plain C string would end
// there.
ScriptError ParseError(std::string_view text) {
  auto parsed = ParseReplayScript(text);
  if (!std::holds_alternative<ScriptError>(parsed)) {
    ADD_FAILURE() << "parsed without an error";
    return {};
  }
  return std::get<ScriptError>(parsed);
}

bool HasControlCharacter(const std::string& text) {
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

TEST(ReplayScript, ACarriageReturnBeforeTheLineFeedBelongsToTheLineEnd) {
  const std::string lf =
      "# recorded\narg b800\ntype 1\ntype\nat 2 key 4E CE\nat 3 dump out.bin\n\n";
  std::string crlf;
  // Both arms are std::string so that the conditional has one type.
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const ReplayScript expected = ParseOk(lf);
  const ReplayScript script = ParseOk(crlf);
  EXPECT_EQ(script.argument, "b800");
  EXPECT_EQ(script.typed_lines, (std::vector<std::string>{"1", ""}));
  ASSERT_EQ(script.actions.size(), 2u);
  ASSERT_EQ(expected.actions.size(), 2u);
  EXPECT_EQ(script.actions[0].bytes, expected.actions[0].bytes);
  EXPECT_EQ(script.actions[1].path, "out.bin");
  // Only the one right before the line feed: any other stays in the text.
  EXPECT_EQ(ParseOk("type a\rb\r\n").typed_lines, std::vector<std::string>{"a\rb"});
  // Of two carriage returns only the second touches the line feed, so the first is typed text.
  EXPECT_EQ(ParseOk("type 1\r\r\n").typed_lines, std::vector<std::string>{"1\r"});
}

// A script cut short (a recording on a full disk, say) may end inside a
// line: "at 688 key 1" for "at 688 key 1C" would replay another key. A last
// line without its line end is refused unless it is blank or a comment.
TEST(ReplayScript, ALastLineWithoutItsLineEndIsRefused) {
  for (const char* text : {"type 1\nat 688 key 1", "at 5 key 1C\nat 6 dump out", "type 12",
                           "type 1\nfile aGk= a", "at 1 key 01\r"}) {
    SCOPED_TRACE(text);
    const ScriptError error = ParseError(text);
    EXPECT_EQ(
        error.line_number,
        static_cast<int>(std::string_view(text).find('\n') == std::string_view::npos ? 1 : 2));
    EXPECT_NE(error.message.find("no line end"), std::string::npos) << error.message;
  }
  // Nothing can be lost from a blank or comment line, nor after the last
  // line end.
  EXPECT_EQ(ParseOk("type 1\n# a note").typed_lines.size(), 1u);
  EXPECT_EQ(ParseOk("type 1\n  ").typed_lines.size(), 1u);
  EXPECT_EQ(ParseOk("type 1\n").typed_lines.size(), 1u);
  EXPECT_TRUE(ParseOk("").typed_lines.empty());
}

// The sv suffix keeps the bytes after the NUL. A NUL is refused even in a comment, so the check
// cannot be left to the code for each kind of line.
TEST(ReplayScript, ALineHoldingANulByteIsRefused) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    int line;
  } cases[] = {
      {"at 2 dump out\0.bin\n"sv, 1}, {"type 1\narg b800\0junk\n"sv, 2},        {"type 1\0\n"sv, 1},
      {"\n# a note \0\n"sv, 2},       {"at 1 key 01\r\nat 2 png a\0\r\n"sv, 2},
  };
  for (const Case& c : cases) {
    // PrintToString shows the NUL as an escape in the trace.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const ScriptError error = ParseError(c.text);
    EXPECT_EQ(error.line_number, c.line);
    EXPECT_NE(error.message.find("NUL"), std::string::npos) << error.message;
  }
}

// In "at 1\r key 01" the carriage return is not next to the line feed, so it stays part of the
// boundary's word and must be escaped in the message.
TEST(ReplayScript, MessagesShowControlCharactersEscaped) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    const char* shown;
  } cases[] = {
      {"pr\ress 01\r\n"sv, "pr\\ress"},  {"at 1 wig\x01gle 01\n"sv, "wig\\x01gle"},
      {"at 1 key 0\x1b\n"sv, "0\\x1b"},  {"at 1\r key 01\n"sv, "1\\r"},
      {"at x\x7f key 01\n"sv, "x\\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const ScriptError error = ParseError(c.text);
    EXPECT_NE(error.message.find(c.shown), std::string::npos) << error.message;
    EXPECT_FALSE(HasControlCharacter(error.message)) << error.message;
  }
}

TEST(ReplayScript, AFrameNumberBeyondFourBytesIsTooLarge) {
  // 4294967295 is 2^32 - 1, the largest boundary. The last number below would not fit into 64 bits
  // either, so it also covers overflow while the digits are read.
  EXPECT_EQ(ParseOk("at 4294967295 key 01\n").actions[0].boundary, 4294967295u);
  for (const char* text : {"at 4294967296 key 01\n", "at 99999999999999999999999 dump d\n"}) {
    SCOPED_TRACE(text);
    const ScriptError error = ParseError(text);
    EXPECT_EQ(error.line_number, 1);
    EXPECT_NE(error.message.find("too large"), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("4294967295"), std::string::npos) << error.message;
  }
  // 0 is refused too, but must not be called too large.
  EXPECT_EQ(ParseError("at 0 key 01\n").message.find("too large"), std::string::npos);
}

// All three share boundary 2, so the dump has to fall between the two keys.
TEST(ReplayScript, EqualBoundariesKeepTheirLineOrder) {
  const ReplayScript script = ParseOk("at 2 key 1\nat 2 dump a\nat 2 key 2\n");
  ASSERT_EQ(script.actions.size(), 3u);
  EXPECT_EQ(script.actions[0].bytes, std::vector<uint8_t>{1});
  EXPECT_EQ(script.actions[1].path, "a");
  EXPECT_EQ(script.actions[2].bytes, std::vector<uint8_t>{2});
}

// AAH/ is 0, 0, 7 and 63 in six-bit groups, which join to 00 01 FF. Two blanks after "file"
// enclose an empty base64 text, so that file has no bytes.
TEST(ReplayScript, FileLinesCarryTheirBytesUnderTheRestOfTheLine) {
  const ReplayScript script = ParseOk(
      "type 1\n"
      "file AAH/ my scene.raw \n"
      "file aGk= ./dir//aa.col\r\n"
      "file  empty\n"
      "arg  my scene.raw \n"
      "at 1 key 01\n");
  ASSERT_EQ(script.files.size(), 3u);
  EXPECT_EQ(script.files[0].name, "my scene.raw ");  // blanks are the name's
  EXPECT_EQ(script.files[0].bytes, (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
  EXPECT_EQ(script.files[1].name, "dir/aa.col");  // as the file service looks names up
  EXPECT_EQ(script.files[1].bytes, (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(script.files[2].name, "empty");
  EXPECT_TRUE(script.files[2].bytes.empty());
}

TEST(ReplayScript, RefusesFileLinesThatBreakTheirRules) {
  struct Case {
    const char* text;
    int line;
    const char* said;
  } cases[] = {
      {"file aGk= ../up.raw\n", 1, "'..'"},
      {"file aGk= a/../../up.raw\n", 1, "'..'"},
      {"file aGk= a/..\n", 1, "'..'"},
      {"file aGk= /etc/passwd\n", 1, "absolute"},
      {"file aGk=\n", 1, "needs a name"},
      {"file aGk= \n", 1, "needs a name"},
      {"file\n", 1, "needs a name"},
      {"file aGk= ./\n", 1, "folder"},
      {"file aGk= .\n", 1, "folder"},
      {"file aGk= dir/\n", 1, "folder"},
      {"file aGk a\n", 1, "base64"},    // no padding
      {"file aGk== a\n", 1, "base64"},  // too much
      {"file aG=k a\n", 1, "base64"},   // padding inside
      {"file aGl= a\n", 1, "base64"},   // bits beyond the last byte
      {"file a*k= a\n", 1, "base64"},   // outside the alphabet
      {"file aG k= a\n", 1, "base64"},  // no blanks in the base64
      {"type 1\nfile aGk= a\nfile aQ== ./a\n", 3,
       "second 'file' line for 'a' (the first is line 2)"},
      // The repeated name's line comes before the later bad line.
      {"file aGk= b\nfile aGk= a\nfile aGk= c\nfile aGk= b\nfile aGk= a\nbad\n", 4,
       "for 'b' (the first is line 1)"},
      {"file aGk= a\nfile aGk a\nfile aGk= a\n", 2, "base64"},
      {"at 1 key 01\nfile aGk= a\n", 2, "before its first 'at'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ScriptError error = ParseError(c.text);
    EXPECT_EQ(error.line_number, c.line);
    EXPECT_NE(error.message.find(c.said), std::string::npos) << error.message;
  }
}

// Seconds spent parsing the text, which must parse.
// A script of distinct file lines: "file " and base64, then names a/0, a/1,
// ... up to the size given.
std::string ManyFileLines(std::size_t size, std::size_t& files) {
  std::string text;
  text.reserve(size);
  files = 0;
  for (;;) {
    const std::string line = "file aGk= a/" + std::to_string(files) + "\n";
    if (text.size() + line.size() > size) return text;
    text += line;
    ++files;
  }
}

// A script at the largest size read, of nothing but file lines: each name is
// checked against the earlier ones at once, not one by one (which would take
// hours here, so the suite's time limit stops it), and a repeat at the very
// end is still found, naming the first.
TEST(ReplayScript, AScriptOfMillionsOfFileLinesIsReadWhole) {
  std::size_t files = 0;
  std::string text = ManyFileLines((std::size_t{64} << 20) - 64, files);
  ASSERT_GT(files, 3'000'000u);
  const auto parsed = ParseReplayScript(text);
  const auto* script = std::get_if<ReplayScript>(&parsed);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->files.size(), files);
  EXPECT_EQ(script->files.back().name, "a/" + std::to_string(files - 1));

  text += "file aGk= a/7\n";
  const ScriptError error = ParseError(text);
  EXPECT_EQ(error.line_number, static_cast<int>(files) + 1);
  EXPECT_NE(error.message.find("line 8"), std::string::npos) << error.message;
}

TEST(ReplayScript, GifLinesCarryCountStepAndPath) {
  // The pictures fall on boundaries 5, 75 and 145: the first at once, the others 70 apart.
  const ReplayScript script = ParseOk("at 5 gif 3 70 out/run one.gif \nat 9 gif 65535 1 b.gif\n");
  ASSERT_EQ(script.actions.size(), 2u);
  EXPECT_EQ(script.actions[0].kind, ScriptAction::Kind::kGif);
  EXPECT_EQ(script.actions[0].boundary, 5u);
  EXPECT_EQ(script.actions[0].pictures, 3u);
  EXPECT_EQ(script.actions[0].step, 70u);
  EXPECT_EQ(script.actions[0].path, "out/run one.gif");
  EXPECT_EQ(script.actions[1].pictures, 65535u);
  // The last picture may fall on the last boundary a dump can name.
  EXPECT_EQ(ParseOk("at 4294967293 gif 2 2 a.gif\n").actions.size(), 1u);
}

// Both the count and the step run from 1 to 65535, in plain digits. The last case would put its
// second picture at 4294967294 + 2 = 4294967296, one past the largest boundary, while 4294967293
// above just fits.
TEST(ReplayScript, RefusesGifLinesOutsideTheirRanges) {
  for (const char* text :
       {"at 1 gif 0 1 a.gif\n", "at 1 gif 65536 1 a.gif\n", "at 1 gif 2 0 a.gif\n",
        "at 1 gif 2 65536 a.gif\n", "at 1 gif -2 1 a.gif\n", "at 1 gif +2 1 a.gif\n",
        "at 1 gif 2x 1 a.gif\n", "at 1 gif 2 1\n", "at 1 gif 2\n", "at 1 gif\n",
        "at 4294967294 gif 2 2 a.gif\n"}) {
    SCOPED_TRACE(text);
    const ScriptError error = ParseError(text);
    EXPECT_EQ(error.line_number, 1);
    EXPECT_FALSE(error.message.empty());
  }
}

}  // namespace
}  // namespace tw::hosts
