// File services: reads exact and partial, end of file, and the existence test.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "gtest/gtest.h"
#include "platform/services.h"
#include "support/replay_runner.h"

namespace tw::platform {
namespace {

TEST(Files, ReadsExactlyUpToAndReportsTheEnd) {
  testing::ReplayDir dir;
  dir.WriteFile("ten", "0123456789");
  File file;
  ASSERT_EQ(OpenFile(dir.PathOf("ten"), file), 0);
  ASSERT_EQ(SeekFile(file, 4), 0);
  char exact[3] = {};
  ASSERT_EQ(ReadExactly(file, exact, 3), 0);
  EXPECT_EQ(std::string(exact, 3), "456");
  bool at_end = true;
  ASSERT_EQ(AtEndOfFile(file, at_end), 0);
  EXPECT_FALSE(at_end);
  char rest[8] = {};
  std::size_t got = 0;
  ASSERT_EQ(ReadUpTo(file, rest, sizeof rest, got), 0);
  EXPECT_EQ(std::string(rest, got), "789");
  ASSERT_EQ(AtEndOfFile(file, at_end), 0);
  EXPECT_TRUE(at_end);
  EXPECT_EQ(ReadExactly(file, rest, 1), kStatusShortRead);
  EXPECT_EQ(CloseFile(file), 0);
}

TEST(Files, FailuresCarryTheHostErrno) {
  testing::ReplayDir dir;
  File file;
  EXPECT_EQ(OpenFile(dir.PathOf("absent"), file), ENOENT);
  EXPECT_EQ(OpenFile(dir.path(), file), EISDIR);
}

TEST(Files, OnlyRegularFilesExistAndNamesAreNoPatterns) {
  testing::ReplayDir dir;
  dir.WriteFile("plain.raw", "x");
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("plain.raw", dir.PathOf("good_link").c_str()), 0);
  ASSERT_EQ(symlink("absent", dir.PathOf("dangling").c_str()), 0);
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"plain.raw", true}, {"good_link", true},  {"folder", false},
               {"fifo", false},     {"dangling", false},  {"absent", false},
               {"*.raw", false},    {"plain.ra?", false}, {"/dev/null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name[0] == '/' ? c.name : dir.PathOf(c.name);
    EXPECT_EQ(IsRegularFile(name), c.exists);
  }
}

}  // namespace
}  // namespace tw::platform
