// SPDX-License-Identifier: MIT
// trickleworks-scene as a user runs it: import and export round trip, the
// report of merged colours, and one clear line and no output file for every
// bad input.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "hosts/pictures/png_reader.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "support/case_names.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

using hosts::Rgba;
using ::tw::testing::PrintTo;

// Runs the built scene tool as a separate process inside a scratch folder and judges it by exit
// status, the two output streams and the files it leaves behind. Most tests write a small picture
// with known pixel counts, import or export it, and compare the tool's report with numbers that
// follow from those pixels. The failure tests first put known content under the output name, so a
// run that fails can be shown to have changed nothing.
constexpr const char* kTool = TRICKLEWORKS_SCENE_TOOL_PATH;

ReplayResult Scene(const ReplayDir& dir, const std::vector<std::string>& args) {
  return dir.RunTool(kTool, args);
}

// The empty check is needed: for an empty text, size() - 1 wraps round to npos, which is also what
// find returns, so the comparison alone would accept it. "a\n" passes (1 == 1), while "a" and
// "a\nb\n" do not.
bool OneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// 60 x 40: a dark background, a red box, a green diagonal.
std::string Picture() {
  std::vector<Rgba> colours;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      Rgba c{0, 0, 64};
      // Both ranges are half open, so the box covers 10 x 25 = 250 pixels.
      if (x >= 10 && x < 20 && y >= 5 && y < 30) c = {250, 20, 20};
      // Tested after the box, so the diagonal wins where they cross. It has 40 pixels, 10 of them
      // inside the box, which leaves 240 red. The tests' figures rest on these counts: 64000 - 240
      // - 40 = 63720 pixels free, or 64000 - (2400 - 240) = 61840 when red is the free colour.
      if (x == y) c = {20, 250, 20};
      colours.push_back(c);
    }
  }
  return AsString(EncodeTestPng(RgbaRecipe(60, 40, colours)));
}

TEST(SceneTool, ExportedSceneImportsBackToTheSameFile) {
  ReplayDir dir;
  dir.WriteFile("picture.png", Picture());
  const ReplayResult imported = Scene(dir, {"import", "picture.png", "first.raw"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The background's blue of 64 is 16 in six bits, and widening gives 16 << 2 | 16 >> 4 = 65,
  // hence 41 in hex rather than 40.
  EXPECT_EQ(imported.out,
            "first.raw: a 60 x 40 picture, 3 colours; 63720 of 64000 pixels free (99.6 %)\n"
            "  free space is #000041; 2 wall colours\n");
  const ReplayResult exported = Scene(dir, {"export", "first.raw", "exported.png"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The second import starts from the exported picture alone, so equal files mean that the export
  // lost neither a palette entry nor a pixel.
  ASSERT_EQ(Scene(dir, {"import", "exported.png", "second.raw"}).status, 0);
  const std::string first = dir.ReadFile("first.raw");
  // An 800-byte header and 320 x 200 pixels of one byte each. The fixed offsets used below depend
  // on this size, so the test stops here if it differs.
  ASSERT_EQ(first.size(), 64800u);
  // Compared inside EXPECT_TRUE so that a failure does not print two 64800-byte binary strings.
  EXPECT_TRUE(first == dir.ReadFile("second.raw"));

  // The exported picture shows each pixel in its palette colour, widened.
  const std::string png = dir.ReadFile("exported.png");
  const hosts::PngRead read =
      hosts::ReadPng({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, 320, 200);
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.picture.width, 320);
  ASSERT_EQ(read.picture.height, 200);
  for (int i = 0; i < 64000; ++i) {
    // A char may be signed, so it goes through uint8_t first; otherwise an index above 127 would
    // turn into a huge size_t.
    const auto index =
        static_cast<std::size_t>(static_cast<uint8_t>(first[static_cast<std::size_t>(800 + i)]));
    const Rgba shown = read.picture.palette[index];
    // The palette starts at byte 32 with three six-bit components an entry: the green of entry 1
    // is at 32 + 3 * 1 + 1 = 36. All 256 entries end at byte 800, where the pixels begin.
    const auto six = [&](std::size_t c) { return static_cast<uint8_t>(first[32 + 3 * index + c]); };
    // Repeats the top two bits at the bottom, so that 63 becomes 255 and 0 stays 0.
    const auto wide = [](uint8_t c) { return static_cast<uint8_t>(c << 2 | c >> 4); };
    ASSERT_EQ(shown, (Rgba{wide(six(0)), wide(six(1)), wide(six(2)), 255})) << i;
    // The index itself must survive too, not just the colour it stands for, since index 0 is what
    // marks free space.
    ASSERT_EQ(read.picture.pixels[static_cast<std::size_t>(i)], index);
  }
  // The box is a wall, the background and the space beyond the picture are free.
  EXPECT_NE(first[800 + 15 + 320 * 10], 0);
  // The picture lies at the top left of the scene, so (55, 35) is its background and (100, 100) is
  // outside its 60 x 40 pixels.
  EXPECT_EQ(first[800 + 55 + 320 * 35], 0);
  EXPECT_EQ(first[800 + 100 + 320 * 100], 0);
}

TEST(SceneTool, ReportsHowManyColoursMedianCutMerged) {
  ReplayDir dir;
  std::vector<Rgba> colours;
  // 600 different colours, one pixel each. The components go up in steps of 4, so they stay
  // different when cut to six bits.
  for (int i = 0; i < 300 * 2; ++i) {
    colours.push_back({static_cast<uint8_t>(4 * (i % 60)), static_cast<uint8_t>(4 * (i / 60)), 0});
  }
  // Fills the other half of the 300 x 4 picture with one blue, the 601st colour. That leaves 64000
  // - 600 = 63400 pixels free.
  colours.resize(1200, Rgba{0, 0, 252});
  dir.WriteFile("many.png", AsString(EncodeTestPng(RgbaRecipe(300, 4, colours))));
  const ReplayResult result = Scene(dir, {"import", "many.png", "many.raw"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "many.raw: a 300 x 4 picture, 601 colours; 63400 of 64000 pixels free (99.1 %)\n"
            "  free space is #0000ff; 600 wall colours, merged by median cut into 239 entries\n");
}

TEST(SceneTool, NamedFreeColourAndItsAbsence) {
  ReplayDir dir;
  dir.WriteFile("picture.png", Picture());
  const ReplayResult red = Scene(dir, {"import", "picture.png", "red.raw", "--free", "#FA1414"});
  EXPECT_EQ(red.status, 0) << red.err;
  // fa is 62 in six bits, shown as fb.
  EXPECT_EQ(red.out,
            "red.raw: a 60 x 40 picture, 3 colours; 61840 of 64000 pixels free (96.6 %)\n"
            "  free space is #fb1414; 2 wall colours\n");
  const ReplayResult absent =
      Scene(dir, {"import", "picture.png", "none.raw", "--free", "#123456"});
  // A free colour that no pixel has is only a warning: the import still succeeds.
  EXPECT_EQ(absent.status, 0);
  // Named as the program holds it, in six bits a component.
  EXPECT_EQ(absent.err,
            "trickleworks-scene: warning: no pixel has the colour #103455 named by --free\n");
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  // Left empty where the exact wording is not checked; the rules for the status still apply.
  std::string message;  // the one line on standard error, after the program's name
  // 1 calls for a single line on standard error, 2 for the usage text.
  int status;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// The output name already holds a file: a failure must leave it as it was.
TEST_P(BadInput, OneLineAndTheOutputUntouched) {
  const BadCase& c = GetParam();
  ReplayDir dir;
  const std::string png = Picture();
  dir.WriteFile("picture.png", png);
  dir.WriteFile("cut.png", png.substr(0, png.size() * 2 / 3));
  dir.WriteFile("text.png", "hello, this is no picture\n");
  // Only the start and end markers of a JPEG, with no picture between them.
  dir.WriteFile("bad.jpg", "\xff\xd8\xff\xd9 and no more");
  const std::vector<uint8_t> jpeg = EncodeTestJpeg(16, 16, std::vector<uint8_t>(3 * 16 * 16, 60));
  dir.WriteFile("cut.jpg", AsString({jpeg.begin(), jpeg.end() - 4}));
  // One more than the longest side allowed, while 16385 x 16 = 262160 is far below the limit on
  // all pixels, so only the side limit can refuse it.
  dir.WriteFile("huge.png", AsString(PngHeaderSaying(16385, 16)));
  dir.WriteFile("huge.jpg", AsString(JpegHeaderSaying(16385, 16)));
  // One byte short of the header.
  dir.WriteFile("short.raw", std::string(799, '\0'));
  // Too big for a scene but well within what may be read, so its case needs --no-fit to fail.
  dir.WriteFile(
      "big.png",
      AsString(EncodeTestPng(
          {400, 240, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint16_t>(96000, 9), {}})));
  // Serves as an input and as an output that is a directory.
  std::filesystem::create_directory(dir.PathOf("folder"));
  dir.WriteFile("out", "kept");
  const ReplayResult result = Scene(dir, c.args);
  EXPECT_EQ(result.status, c.status);
  if (c.status == 1) {
    EXPECT_TRUE(OneLine(result.err)) << result.err;
  } else {
    EXPECT_NE(result.err.find("usage: trickleworks-scene"), std::string::npos) << result.err;
  }
  if (!c.message.empty()) {
    EXPECT_EQ(result.err, "trickleworks-scene: " + c.message + "\n");
  }
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.ReadFile("out"), "kept");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string()[0] != '.') ++files;
  }
  // The nine input files, the folder and "out". A new file in this set-up needs this number
  // raised. Names starting with a dot are not counted.
  EXPECT_EQ(files, 11u) << "an output file was left behind";
}

// Every case runs in the same set-up, so the names here must match the files written by the test.
// "export unwritable" has both a short scene and a directory as output; its empty message leaves
// open which of the two is reported.
const BadCase kBadInputs[] = {
    {"missing picture",
     {"import", "none.png", "out"},
     "cannot read none.png: No such file or directory",
     1},
    {"picture is a directory",
     {"import", "folder", "out"},
     "cannot read folder: Is a directory",
     1},
    {"not a picture", {"import", "text.png", "out"}, "text.png: not a PNG or JPEG file", 1},
    {"damaged jpeg",
     {"import", "bad.jpg", "out"},
     "bad.jpg: damaged JPEG: JPEG datastream contains no image",
     1},
    {"truncated png", {"import", "cut.png", "out"}, "", 1},
    {"truncated jpeg",
     {"import", "cut.jpg", "out"},
     "cut.jpg: damaged JPEG: the file ends before the picture does",
     1},
    {"png too large to read",
     {"import", "huge.png", "out"},
     "huge.png: the picture is 16385 x 16 pixels; a scene is made from at most 16384 on a side "
     "and 16777216 in all",
     1},
    {"jpeg too large to read",
     {"import", "huge.jpg", "out"},
     "huge.jpg: the picture is 16385 x 16 pixels; a scene is made from at most 16384 on a side "
     "and 16777216 in all",
     1},
    {"too large without fitting",
     {"import", "big.png", "out", "--no-fit"},
     "big.png: the picture is 400 x 240 pixels; a scene holds at most 320 x 200",
     1},
    {"output folder missing",
     {"import", "picture.png", "no/out"},
     "cannot write no/out: No such file or directory",
     1},
    {"output is a directory",
     {"import", "picture.png", "folder"},
     "cannot write folder: Is a directory",
     1},
    {"missing scene",
     {"export", "none.raw", "out"},
     "cannot read none.raw: No such file or directory",
     1},
    {"short scene",
     {"export", "short.raw", "out"},
     "short.raw: not a background image file: shorter than its 800-byte header",
     1},
    {"scene is a directory", {"export", "folder", "out"}, "cannot read folder: Is a directory", 1},
    {"export unwritable", {"export", "short.raw", "folder"}, "", 1},
    {"bad free colour", {"import", "picture.png", "out", "--free", "red"}, "", 2},
    {"no command", {}, "", 2},
    {"unknown command", {"convert", "picture.png", "out"}, "", 2},
    {"too few names", {"import", "picture.png"}, "", 2},
    {"unknown option", {"import", "picture.png", "out", "--fast", "#000000"}, "", 2},
    {"free colour missing", {"import", "picture.png", "out", "--free"}, "", 2},
    {"tolerance not a number", {"import", "picture.png", "out", "--tolerance", "abc"}, "", 2},
    {"tolerance negative", {"import", "picture.png", "out", "--tolerance", "-1"}, "", 2},
    {"tolerance too large", {"import", "picture.png", "out", "--tolerance", "64"}, "", 2},
    {"tolerance missing", {"import", "picture.png", "out", "--tolerance"}, "", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kBadInputs));

// The ignored XFSZ signal stays ignored across exec, so a write past the limit of 16 x 1024 =
// 16384 bytes fails with an error instead of killing the tool. With exec the tool takes the
// shell's place, and its status is the one returned.
TEST(SceneTool, AWriteCutShortLeavesNoOutput) {
  ReplayDir dir;
  dir.WriteFile("picture.png", Picture());
  dir.WriteFile("out.raw", "kept");
  // bash counts the limit in blocks of 1024 bytes; the scene needs 64800.
  const ReplayResult result =
      dir.RunTool("/bin/bash", {"-c", std::string("trap '' XFSZ; ulimit -f 16; exec ") + kTool +
                                          " import picture.png out.raw"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "trickleworks-scene: cannot write out.raw: File too large\n");
  EXPECT_EQ(dir.ReadFile("out.raw"), "kept");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') ++files;
    // The count leaves out dotted names, so a hidden temporary file has to be looked for by its
    // prefix.
    EXPECT_NE(name.substr(0, 3), ".tw") << "a temporary file was left";
  }
  EXPECT_EQ(files, 2u) << "a temporary file was left";  // picture.png and out.raw
}

// The input itself named as the output, however it is spelt: one line,
// status 1, the input as it was.
TEST(SceneTool, RefusesToWriteOverItsOwnInput) {
  ReplayDir dir;
  const std::string png = Picture();
  dir.WriteFile("picture.png", png);
  // Must exist, or "sub/.." would not resolve and the command would fail for another reason.
  std::filesystem::create_directory(dir.PathOf("sub"));
  // A second name for the same file, which no comparison of path texts could detect.
  ASSERT_EQ(link(dir.PathOf("picture.png").c_str(), dir.PathOf("hard.png").c_str()), 0);
  // Gives the export commands a valid scene, so that nothing but the matching names can stop them.
  ASSERT_EQ(Scene(dir, {"import", "picture.png", "scene.raw"}).status, 0);
  const std::string scene = dir.ReadFile("scene.raw");
  const std::vector<std::vector<std::string>> commands = {
      {"import", "picture.png", "picture.png"},
      {"import", "picture.png", "./picture.png"},
      {"import", "picture.png", "sub/../picture.png"},
      {"import", "hard.png", "picture.png"},
      {"export", "scene.raw", "scene.raw"},
      {"export", "./scene.raw", "sub/../scene.raw"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[1] + " -> " + command[2]);
    const ReplayResult result = Scene(dir, command);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(OneLine(result.err)) << result.err;
    EXPECT_NE(result.err.find("same file"), std::string::npos) << result.err;
    EXPECT_TRUE(dir.ReadFile("picture.png") == png);
    EXPECT_TRUE(dir.ReadFile("scene.raw") == scene);
  }
}

// Keeps the permission bits and drops the file type: 0100640 gives 0640. It follows links, and
// returns 0 if the file cannot be examined.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The outputs as the runner writes them: through a link, keeping the
// target's mode; a device written in place, never renamed over; a name of
// the longest length a folder allows.
TEST(SceneTool, WritesThroughLinksIntoDevicesAndUnderLongNames) {
  ReplayDir dir;
  dir.WriteFile("picture.png", Picture());
  dir.WriteFile("target.raw", "old");
  // Set with chmod, which the umask does not affect, to a mode that a newly created file would not
  // usually get.
  ASSERT_EQ(chmod(dir.PathOf("target.raw").c_str(), 0640), 0);
  ASSERT_EQ(symlink("target.raw", dir.PathOf("link.raw").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.PathOf("null.png").c_str()), 0);
  // 251 + 4 = 255 bytes, the usual limit for one name on Linux. A temporary name made by adding to
  // it would be too long.
  const std::string long_name = std::string(251, 'n') + ".raw";

  ASSERT_EQ(Scene(dir, {"import", "picture.png", "link.raw"}).status, 0);
  // Still a link, with the new scene in its target: the output was not put in place of the link
  // itself.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.PathOf("link.raw")));
  EXPECT_EQ(dir.ReadFile("target.raw").size(), 64800u);
  EXPECT_EQ(ModeOf(dir.PathOf("target.raw")), 0640u);

  // Reads the scene that the import above wrote through the link, so the order of these runs
  // matters.
  const ReplayResult device = Scene(dir, {"export", "target.raw", "null.png"});
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.PathOf("null.png")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(Scene(dir, {"export", "target.raw", "/dev/null"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  const ReplayResult longest = Scene(dir, {"import", "picture.png", long_name});
  EXPECT_EQ(longest.status, 0) << longest.err;
  EXPECT_EQ(dir.ReadFile(long_name).size(), 64800u);
}

// A name is shown as script text is: a line feed or an escape in it can
// neither split nor colour the one line.
TEST(SceneTool, NamesInMessagesAreEscaped) {
  ReplayDir dir;
  // The file is never created; the failed read is what makes the tool print the name.
  const ReplayResult result = Scene(dir, {"import", "bad\n\x1b[31mname.png", "out.raw"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "trickleworks-scene: cannot read bad\\n\\x1b[31mname.png: No such file or "
            "directory\n");
}

TEST(SceneTool, VersionIsTheProjects) {
  ReplayDir dir;
  const ReplayResult result = Scene(dir, {"--version"});
  EXPECT_EQ(result.status, 0);
  // The version macro has to be a string literal, as it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(result.out, "trickleworks-scene " TRICKLEWORKS_VERSION "\n");
}

}  // namespace
}  // namespace tw::testing
