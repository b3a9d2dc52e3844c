// SPDX-License-Identifier: MIT
// Reading a script file: the whole file, or a clear reason why not, without
// reading more than the limit allows.
#include "hosts/scripted/script_file.h"

#include <sys/stat.h>

#include <string>

#include "gtest/gtest.h"
#include "support/replay_runner.h"

namespace tw::hosts {
namespace {

TEST(ScriptFile, ReadsTheWholeFileUpToTheLimit) {
  testing::ReplayDir dir;
  dir.WriteFile("ten", std::string("type 1\n\0x\n", 10));
  std::string text;
  EXPECT_EQ(ReadScriptFile(dir.PathOf("ten"), text, 10), "");
  EXPECT_EQ(text, std::string("type 1\n\0x\n", 10));
}

TEST(ScriptFile, RefusesWhatIsNoScriptWithAReason) {
  testing::ReplayDir dir;
  dir.WriteFile("eleven", std::string(11, 'x'));
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir.PathOf("eleven"), "larger than"},  // known from its size, read not at all
      {"/dev/zero", "larger than"},           // endless: read only up to the limit
      {dir.PathOf("folder"), "directory"},
      {dir.PathOf("absent"), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text;
    const std::string error = ReadScriptFile(c.path, text, 10);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_LE(text.size(), 11u);
  }
}

}  // namespace
}  // namespace tw::hosts
