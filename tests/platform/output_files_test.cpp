// SPDX-License-Identifier: MIT
// Files written by the hosts and tools: a write is all or nothing, a FIFO
// nobody reads never blocks, and what is not a plain file is left in place.
#include "platform/output_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "support/replay_runner.h"

namespace tw::platform {
namespace {

// Drives the two ways of writing a file, whole content in one call or an opened descriptor,
// against real files, links, FIFOs and devices in a scratch directory that each test makes for
// itself. The calls return 0 or an errno value, so the tests compare that code first and then look
// at what the disk holds. Most whole-file tests end by comparing the directory's full listing, so
// a temporary left behind fails them even when the content is right. Text goes in as a byte view
// that does not own it, so the string must outlive the call.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Lists everything in the directory, not only the names a test expects. Iteration order is
// unspecified, so the names are sorted and the expected lists must be in sorted order too.
std::vector<std::string> Names(const testing::ReplayDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Permission bits only, with the file type masked off. stat follows links, so a link gives its
// target's mode; a name that cannot be examined gives 0.
mode_t Mode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(WholeFile, ReplacesTheContentAndKeepsTheFilesMode) {
  testing::ReplayDir dir;
  EXPECT_EQ(WriteWholeFile(dir.PathOf("new.bin"), Bytes("first")), 0);
  EXPECT_EQ(dir.ReadFile("new.bin"), "first");
  // Under the common umask 022 a newly made file gets 0644, so finding 0640 after the second write
  // shows that the mode was carried over.
  ASSERT_EQ(chmod(dir.PathOf("new.bin").c_str(), 0640), 0);
  EXPECT_EQ(WriteWholeFile(dir.PathOf("new.bin"), Bytes("second, longer")), 0);
  EXPECT_EQ(dir.ReadFile("new.bin"), "second, longer");
  EXPECT_EQ(Mode(dir.PathOf("new.bin")), 0640u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"new.bin"});
}

TEST(WholeFile, ThroughALinkReplacesTheFileItNames) {
  testing::ReplayDir dir;
  dir.WriteFile("target.bin", "old");
  // The link's text is relative, so it is resolved from the link's own folder and not from the
  // directory the test runs in.
  ASSERT_EQ(symlink("target.bin", dir.PathOf("link.bin").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(dir.PathOf("link.bin"), Bytes("new")), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.PathOf("link.bin")));
  EXPECT_EQ(dir.ReadFile("target.bin"), "new");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.bin", "target.bin"}));
}

// As on a disk that fills up: the write fails part way, in a child so the
// limit stays there.
TEST(WholeFile, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
  testing::ReplayDir dir;
  dir.WriteFile("good.bin", "the good content");
  const std::string path = dir.PathOf("good.bin");
  const pid_t child = fork();
  if (child == 0) {
    // Going over the size limit raises SIGXFSZ, which by default kills the process; when it is
    // ignored, the write fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // With 1000 bytes to write and a limit of 100, the failure comes only after some bytes could
    // already have been written.
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(1000, 'x');
    // _exit runs no destructors, so the child's copy of dir does nothing to the folder that the
    // parent checks next. The exit status is the only result that reaches the parent, since a
    // failed expectation in the child would be lost.
    _exit(WriteWholeFile(path, Bytes(big)) == EFBIG ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail with EFBIG";
  EXPECT_EQ(dir.ReadFile("good.bin"), "the good content");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"good.bin"});
}

TEST(WholeFile, WhatIsNoPlainFileIsWrittenInPlaceOrRefused) {
  testing::ReplayDir dir;
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {"/dev/null", 0},                   // a device is written, never replaced
      {"/dev/full", ENOSPC},              //
      {dir.PathOf("fifo"), ENXIO},        // nobody reads: refused at once
      {dir.PathOf("folder"), EISDIR},     //
      {dir.PathOf("no/such/f"), ENOENT},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WriteWholeFile(c.path, Bytes("bytes")), c.error);
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // The refused path no/such/f must not leave a folder called no behind either.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo", "folder"}));
}

// What is already under the name, for each policy: the error, and what the
// name holds afterwards.
TEST(WholeFile, EachPolicyWithWhatIsAlreadyThere) {
  // Each row is tried twice in a fresh directory, first on target.bin by name and then through
  // link.bin, and both writes must give the same error.
  struct Case {
    const char* what;
    ExistingFile existing;
    int error;
    const char* target_after;  // target.bin's content
    bool link_kept;
  } cases[] = {
      {"a file, replaced", ExistingFile::kReplaceInPlace, 0, "new", true},
      {"a file, never replaced", ExistingFile::kNeverReplace, EEXIST, "old", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReplayDir dir;
    dir.WriteFile("target.bin", "old");
    ASSERT_EQ(chmod(dir.PathOf("target.bin").c_str(), 0600), 0);
    ASSERT_EQ(symlink("target.bin", dir.PathOf("link.bin").c_str()), 0);
    EXPECT_EQ(WriteWholeFile(dir.PathOf("target.bin"), Bytes("new"), c.existing), c.error);
    // This is checked before the write through the link, which under kReplaceInPlace changes the
    // target again, to "newer".
    EXPECT_EQ(dir.ReadFile("target.bin"), c.target_after);
    EXPECT_EQ(WriteWholeFile(dir.PathOf("link.bin"), Bytes("newer"), c.existing), c.error);
    EXPECT_EQ(std::filesystem::is_symlink(dir.PathOf("link.bin")), c.link_kept);
    EXPECT_EQ(Mode(dir.PathOf("target.bin")), 0600u);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.bin", "target.bin"}));
  }
  // A dangling link is there too: never replaced means not written through.
  testing::ReplayDir dir;
  // A check that follows the link would find nothing there and could create nowhere.bin; the
  // listing below shows that it was not made.
  ASSERT_EQ(symlink("nowhere.bin", dir.PathOf("dangling.bin").c_str()), 0);
  EXPECT_EQ(WriteWholeFile(dir.PathOf("dangling.bin"), Bytes("x"), ExistingFile::kNeverReplace),
            EEXIST);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"dangling.bin"});
  // A missing name is made under either policy.
  EXPECT_EQ(WriteWholeFile(dir.PathOf("made.bin"), Bytes("x"), ExistingFile::kNeverReplace), 0);
  EXPECT_EQ(dir.ReadFile("made.bin"), "x");
}

// The temporary name is short, so the longest name a folder allows works.
TEST(WholeFile, TheLongestNameIsWrittenUnderEitherPolicy) {
  testing::ReplayDir dir;
  const std::string name(NAME_MAX, 'n');
  EXPECT_EQ(WriteWholeFile(dir.PathOf(name), Bytes("one")), 0);
  // The first write creates the name and this one replaces it, so both paths are tried at full
  // length.
  EXPECT_EQ(WriteWholeFile(dir.PathOf(name), Bytes("two")), 0);
  EXPECT_EQ(dir.ReadFile(name), "two");
  // The letter o sorts after n, which keeps the expected list below in the order Names returns.
  const std::string other(NAME_MAX, 'o');
  EXPECT_EQ(WriteWholeFile(dir.PathOf(other), Bytes("x"), ExistingFile::kNeverReplace), 0);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{name, other}));
}

TEST(WholeFile, SameFileByDeviceAndInodeOrResolvedPath) {
  testing::ReplayDir dir;
  dir.WriteFile("a.bin", "a");
  dir.WriteFile("b.bin", "b");
  // The folder must exist for sub/.. to resolve in the paths below.
  std::filesystem::create_directory(dir.PathOf("sub"));
  ASSERT_EQ(link(dir.PathOf("a.bin").c_str(), dir.PathOf("hard.bin").c_str()), 0);
  ASSERT_EQ(symlink("a.bin", dir.PathOf("soft.bin").c_str()), 0);
  const std::string a = dir.PathOf("a.bin");
  EXPECT_TRUE(SameFile(a, dir.PathOf("hard.bin")));
  EXPECT_TRUE(SameFile(a, dir.PathOf("soft.bin")));
  EXPECT_TRUE(SameFile(a, dir.PathOf("sub/../a.bin")));
  // Neither name exists, so there is no inode to compare and only the resolved paths can match.
  EXPECT_TRUE(SameFile(dir.PathOf("new.bin"), dir.PathOf("./sub/../new.bin")));
  EXPECT_FALSE(SameFile(a, dir.PathOf("b.bin")));
  EXPECT_FALSE(SameFile(a, dir.PathOf("new.bin")));
}

TEST(OutputFile, AFifoOpensOnlyWhenSomeoneReadsAndThenBlocksAsUsual) {
  testing::ReplayDir dir;
  const std::string fifo = dir.PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int descriptor = -1;
  EXPECT_EQ(OpenOutputFile(fifo, descriptor), ENXIO);
  EXPECT_LT(descriptor, 0);
  // Opening the read end without O_NONBLOCK would wait for a writer, and this single thread would
  // never get to open one.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(OpenOutputFile(fifo, descriptor), 0);
  // The descriptor comes back in blocking mode, so a later write to a full pipe waits for the
  // reader instead of failing with EAGAIN.
  EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(write(descriptor, "x", 1), 1);
  char c = 0;
  EXPECT_EQ(read(reader, &c, 1), 1);
  close(descriptor);
  close(reader);
}

TEST(OutputFile, CreatesOrTruncatesAPlainFile) {
  testing::ReplayDir dir;
  // The old text is longer than the new one: without truncation the file would read "new
  // recording".
  dir.WriteFile("run.txt", "old recording");
  int descriptor = -1;
  ASSERT_EQ(OpenOutputFile(dir.PathOf("run.txt"), descriptor), 0);
  EXPECT_EQ(write(descriptor, "new", 3), 3);
  close(descriptor);
  EXPECT_EQ(dir.ReadFile("run.txt"), "new");
}

}  // namespace
}  // namespace tw::platform
