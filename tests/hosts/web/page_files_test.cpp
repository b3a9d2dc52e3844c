// SPDX-License-Identifier: MIT
// What the page does with a picture and a recording it opened, natively.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "entry/page_recording.h"
#include "entry/program_wiring.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/web/page_picture.h"

namespace tw::hosts {
namespace {

TEST(PagePictureTest, MakesAFileOrSaysWhyNot) {
  const ImportChoices choices = entry::ImportChoicesOfTheProgram();
  // Two walls of distinct colours beside free white space.
  const std::vector<uint8_t> rgba = {200, 0,   0,   255, 0,   0,   200, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
  // Four bytes a pixel: 2 x 2 x 4 is the 16 bytes given.
  const PagePicture made = ImportPagePicture(rgba.data(), rgba.size(), 2, 2, choices);
  // An error ends the test here, before the lines below index pixels.
  ASSERT_EQ(made.result.error, "");
  EXPECT_EQ(made.scene_file.size(), kSceneFileBytes);
  const SceneRead read = DecodeSceneFile(made.scene_file);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.scene.pixels, made.result.scene.pixels);
  // Red and blue lie side by side in the top row; they must not fall together on one palette
  // index.
  EXPECT_NE(read.scene.pixels[0], read.scene.pixels[1]);
  ASSERT_FALSE(made.report.empty());
  EXPECT_EQ(made.report.back(), '\n');

  struct Refused {
    const char* name;
    std::size_t bytes;
    int width;
    int height;
  };
  // The first two rows break bytes = width x height x 4: 15 against 16, and 16 against 12. The
  // last two satisfy it, as 0 x 0 x 4 is 0 and -2 x -2 x 4 is 16, so the size check alone would
  // let them through.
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
  // std::get throws on the wrong alternative, so the kind of answer is asserted first.
  ASSERT_TRUE(std::holds_alternative<ReplayScript>(read));
  const ReplayScript& script = std::get<ReplayScript>(read);
  EXPECT_EQ(script.typed_lines, std::vector<std::string>{"10"});
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].boundary, 2u);

  // The G, no hexadecimal digit, is the only change from the script above.
  auto refused = entry::ReadPageRecording("type 10\nat 2 key 1G\n");
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  // Searching back from position 0 can match only there, which makes this a test of the prefix.
  // Lines count from 1.
  EXPECT_EQ(std::get<std::string>(refused).rfind("line 2: ", 0), 0u)
      << std::get<std::string>(refused);
}

}  // namespace
}  // namespace tw::hosts
