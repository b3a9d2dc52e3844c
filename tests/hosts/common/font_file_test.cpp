// SPDX-License-Identifier: MIT
#include "hosts/common/font_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/in_child_process.h"

namespace tw::hosts {
namespace {

constexpr int kSecondsToAnswer = 10;

// A folder with one of each kind of name a font setting may give.
class FontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-font-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(Path("fifo"), Path("link-to-fifo"));
    std::filesystem::create_directory(Path("folder"));
    std::ofstream(Path("notes.txt")) << "not a font\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) const { return folder_ + "/" + name; }

  std::string folder_;
};

TEST_F(FontFileTest, OpensOnlyARegularFileAndNeverWaits) {
  struct Case {
    std::string path;
    std::string problem;  // empty: opened
  };
  const Case cases[] = {
      {Path("fifo"), "a FIFO, not a font file"},
      {Path("link-to-fifo"), "a FIFO, not a font file"},
      {Path("folder"), "a folder, not a font file"},
      {"/dev/zero", "a device, not a font file"},
      {Path("missing.ttf"), "No such file or directory"},
      {Path("notes.txt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // In a child: an open() that blocks on the FIFO fails here instead of hanging.
    const auto problem = InChildProcess(
        [&c] {
          const FontFile font = OpenFontFile(c.path);
          return font.file ? std::string() : font.problem.empty() ? "no reason" : font.problem;
        },
        kSecondsToAnswer);
    ASSERT_TRUE(problem.has_value()) << "did not answer within " << kSecondsToAnswer << " s";
    EXPECT_EQ(*problem, c.problem);
  }
}

}  // namespace
}  // namespace tw::hosts
