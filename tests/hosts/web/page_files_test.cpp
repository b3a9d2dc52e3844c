// SPDX-License-Identifier: MIT
// What the page does with a picture and a recording it opened, natively.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "entry/page_recording.h"
#include "entry/program_wiring.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/scripted/script_file.h"
#include "hosts/web/page_picture.h"

namespace tw::hosts {
namespace {

// Checks how raw RGBA bytes become a scene file and how recording text becomes a ReplayScript,
// each with a reason when refused. The picture test decodes the file it made and compares pixels.
// The recording tests read a script whole with ReadPageRecording or in pieces with
// PageRecordingReader, where Add takes the earlier pieces and Finish the last one and gives the
// result. Outcome turns either reading into text, so the two ways can be compared as strings.
TEST(PagePictureTest, MakesAFileOrSaysWhyNot) {
  const ImportChoices choices = entry::ImportChoicesOfTheProgram();
  // Two walls of distinct colours beside free white space.
  const std::vector<uint8_t> rgba = {200, 0,   0,   255, 0,   0,   200, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
  // The size has to match exactly: 2 x 2 pixels of 4 bytes are the 16 bytes of rgba.
  const PagePicture made = ImportPagePicture(rgba.data(), rgba.size(), 2, 2, choices);
  ASSERT_EQ(made.result.error, "");
  EXPECT_EQ(made.scene_file.size(), kSceneFileBytes);
  const SceneRead read = DecodeSceneFile(made.scene_file);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.scene.pixels, made.result.scene.pixels);
  // The red and the blue wall lie side by side in the top row and must not end up as one colour.
  EXPECT_NE(read.scene.pixels[0], read.scene.pixels[1]);
  ASSERT_FALSE(made.report.empty());
  EXPECT_EQ(made.report.back(), '\n');

  struct Refused {
    const char* name;
    std::size_t bytes;
    int width;
    int height;
  };
  // The byte count alone can't decide. 2 x 2 needs 16 bytes and gets 15, and 1 x 3 needs 12 and
  // gets 16, but 0 x 0 agrees with 0 bytes and -2 x -2 x 4 is 16, so those two must be refused for
  // their sides.
  for (const Refused& c :
       {Refused{"a byte short", rgba.size() - 1, 2, 2}, Refused{"a byte over", rgba.size(), 1, 3},
        Refused{"no pixels", 0, 0, 0}, Refused{"a negative size", 16, -2, -2}}) {
    SCOPED_TRACE(c.name);
    const PagePicture refused = ImportPagePicture(rgba.data(), c.bytes, c.width, c.height, choices);
    EXPECT_NE(refused.result.error, "");
    EXPECT_TRUE(refused.scene_file.empty());
    EXPECT_EQ(refused.report, refused.result.error);
  }
}

TEST(PageRecordingTest, ReadsAScriptOrNamesTheLineItStopsAt) {
  auto read = entry::ReadPageRecording("type 10\nat 2 key 01\n");
  ASSERT_TRUE(std::holds_alternative<ReplayScript>(read));
  const ReplayScript& script = std::get<ReplayScript>(read);
  EXPECT_EQ(script.typed_lines, std::vector<std::string>{"10"});
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].boundary, 2u);

  auto refused = entry::ReadPageRecording("type 10\nat 2 key 1G\n");
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  // With a start of 0, rfind looks only at the beginning, so this asks whether the message starts
  // with the line number, counted from 1.
  EXPECT_EQ(std::get<std::string>(refused).rfind("line 2: ", 0), 0u)
      << std::get<std::string>(refused);
}

// What a script read says, to compare one reading with another.
std::string Outcome(const std::variant<ReplayScript, std::string>& read) {
  if (const auto* why = std::get_if<std::string>(&read)) return "refused: " + *why;
  const ReplayScript& script = std::get<ReplayScript>(read);
  std::string said = "arg " + script.argument.value_or("(none)") + "\n";
  // Typed lines come before files here whatever their order in the script, as the first case below
  // shows.
  for (const std::string& line : script.typed_lines) said += "type " + line + "\n";
  for (const platform::ProvidedFile& file : script.files) {
    said += "file " + file.name + " " + std::to_string(file.bytes.size()) + "\n";
  }
  for (const ScriptAction& action : script.actions) {
    said += "at " + std::to_string(action.boundary) + " line " +
            std::to_string(action.line_number) + " " + std::to_string(action.bytes.size()) +
            " bytes " + action.path + "\n";
  }
  return said;
}

// The page reads a large recording in pieces, each ending at a line end:
// every way of cutting a script there reads as the whole script does, line
// numbers in refusals included.
TEST(PageRecordingTest, PiecesReadAsTheWholeScript) {
  struct Case {
    std::string script;
    std::string said;  // how the whole script's reading begins
  };
  // Several refusals depend on earlier lines, such as a boundary going back from 3 to 2 or a file
  // after an action, so a reader must remember them from piece to piece.
  const Case cases[] = {
      {"arg scene.raw\r\nfile aGk= a.raw\ntype 10\n# a comment\nat 2 key 01 81\nat 5 dump d.bin\n",
       "arg scene.raw\ntype 10\nfile a.raw 2\nat 2 line 5 2 bytes \nat 5 line 6 0 bytes d.bin\n"},
      {"type 10\n\nat 2 key 01\nat 9 gif 3 2 g.gif\n", "arg (none)\ntype 10\n"},
      {"type 10\nat 3 key 01\nat 2 key 02\ntype 20\n", "refused: line 3: "},
      {"file aGk= a.raw\nat 1 key 01\nfile aGk= b.raw\n", "refused: line 3: "},
      {"type 10\nat 2 key 01\nat 4 mouse zz", "refused: line 3: "},
      {"file aGk= a.raw\nfile aGk= ./a.raw\nat 1 key 01\n", "refused: line 2: "},
      {"", "arg (none)\n"},
  };
  for (const auto& [script, said] : cases) {
    SCOPED_TRACE(script);
    const std::string whole = Outcome(entry::ReadPageRecording(script));
    EXPECT_EQ(whole.rfind(said, 0), 0u) << whole;
    std::vector<std::size_t> line_ends;
    for (std::size_t at = 0; at < script.size(); ++at) {
      // One past the newline, so a piece keeps its line end. If the script ends in a newline, the
      // last cut leaves Finish an empty piece.
      if (script[at] == '\n') line_ends.push_back(at + 1);
    }
    // Cut after any one line end, and after every line end.
    for (std::size_t cut : line_ends) {
      entry::PageRecordingReader reader;
      std::string refused = reader.Add(std::string_view(script).substr(0, cut));
      // Add returns an empty string when it accepts a piece; otherwise its reason is the outcome
      // and Finish is not called.
      const auto read = refused.empty() ? reader.Finish(std::string_view(script).substr(cut))
                                        : std::variant<ReplayScript, std::string>(refused);
      EXPECT_EQ(Outcome(read), whole) << "cut at " << cut;
    }
    entry::PageRecordingReader reader;
    std::size_t from = 0;
    std::string refused;
    for (std::size_t end : line_ends) {
      // After a refusal no more pieces are added, so the first reason is the one compared.
      if (refused.empty()) refused = reader.Add(std::string_view(script).substr(from, end - from));
      from = end;
    }
    const auto read = refused.empty() ? reader.Finish(std::string_view(script).substr(from))
                                      : std::variant<ReplayScript, std::string>(refused);
    EXPECT_EQ(Outcome(read), whole) << "a line a piece";
  }
}

TEST(PageRecordingTest, PiecesOverTheLargestScriptAreRefused) {
  // One comment line of exactly the largest size, then a byte more.
  std::string largest(kLargestScriptBytes, 'x');
  largest.front() = '#';
  largest.back() = '\n';
  entry::PageRecordingReader reader;
  EXPECT_EQ(reader.Add(largest), "");
  // Neither piece is over the limit alone; the reader has to add up their sizes.
  EXPECT_EQ(Outcome(reader.Finish("t")), "refused: it is larger than 64 MiB");
  EXPECT_EQ(Outcome(entry::ReadPageRecording(largest + "t")), "refused: it is larger than 64 MiB");
}

}  // namespace
}  // namespace tw::hosts
