// The replay script's grammar: what each line means and which lines are refused.
#include "hosts/scripted/replay_script.h"

#include <string>
#include <variant>

#include "gtest/gtest.h"

namespace tw::hosts {
namespace {

ReplayScript ParseOk(const std::string& text) {
  auto parsed = ParseReplayScript(text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line_number << ": " << error->message;
    return {};
  }
  return std::get<ReplayScript>(parsed);
}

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
  EXPECT_EQ(script.actions[2].line_number, 3);
  EXPECT_EQ(script.actions[3].kind, ScriptAction::Kind::kPng);
  EXPECT_EQ(script.actions[3].boundary, 20u);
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
      {"at 3 key\n", 1},                  // no bytes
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

TEST(ReplayScript, EqualBoundariesKeepTheirLineOrder) {
  const ReplayScript script = ParseOk("at 2 key 1\nat 2 dump a\nat 2 key 2\n");
  ASSERT_EQ(script.actions.size(), 3u);
  EXPECT_EQ(script.actions[0].bytes, std::vector<uint8_t>{1});
  EXPECT_EQ(script.actions[1].path, "a");
  EXPECT_EQ(script.actions[2].bytes, std::vector<uint8_t>{2});
}

}  // namespace
}  // namespace tw::hosts
