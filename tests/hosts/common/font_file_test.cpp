// SPDX-License-Identifier: MIT
#include "hosts/common/font_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/font_setting_names.h"
#include "support/in_child_process.h"

namespace tw::hosts {
namespace {

// Opens one path of each kind in a child process that has this many seconds to answer, and
// compares the reason it sends back. An empty reason stands for an opened file, and no value at
// all for a child that gave no answer.
constexpr int kSecondsToAnswer = 10;

using FontFileTest = FontSettingNames;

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
          // A failure without a reason gets a text of its own, as an empty string would pass for
          // an opened file.
          return font.file ? std::string() : font.problem.empty() ? "no reason" : font.problem;
        },
        kSecondsToAnswer);
    ASSERT_TRUE(problem.has_value()) << "did not answer within " << kSecondsToAnswer << " s";
    EXPECT_EQ(*problem, c.problem);
  }
}

}  // namespace
}  // namespace tw::hosts
