// SPDX-License-Identifier: MIT
// Whole-file reads refuse what is no regular file; atomic writes either put
// the whole file in place or leave what was there, with no stray files.
#include "hosts/pictures/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/replay_runner.h"

namespace tw::hosts {
namespace {

using testing::ReplayDir;

// Byte i is i * 31 modulo 256: 0, 31, 62 and so on, with 279 wrapping to 23 at i = 9. As 31 is
// odd, the pattern repeats only after 256 bytes. A shorter result is a prefix of a longer one, so
// it is the length that tells Bytes(5) from Bytes(70000).
std::vector<uint8_t> Bytes(std::size_t n) {
  std::vector<uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  return bytes;
}

// Counts entries of every kind in the top level only, so a leftover temporary beside the target
// raises the count, but one inside a subfolder does not.
std::size_t FilesIn(const ReplayDir& dir) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(FileBytes, ReadsWhatWasWrittenAndReplacesOrKeeps) {
  ReplayDir dir;
  const std::string path = dir.PathOf("out.bin");
  ASSERT_EQ(WriteFileAtomically(path, Bytes(70000)), "");
  EXPECT_EQ(ReadFileOrSayWhy(path, 70000).bytes, Bytes(70000));
  // Five bytes over 70000: any tail left from the longer file would make the next comparison fail.
  ASSERT_EQ(WriteFileAtomically(path, Bytes(5)), "");
  EXPECT_EQ(ReadFileOrSayWhy(path, 70000).bytes, Bytes(5));
  bool exists = false;
  EXPECT_NE(WriteFileAtomically(path, Bytes(9), platform::ExistingFile::kNeverReplace, &exists),
            "");
  EXPECT_TRUE(exists);
  EXPECT_EQ(ReadFileOrSayWhy(path, 70000).bytes, Bytes(5));
  EXPECT_EQ(FilesIn(dir), 1u);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // umask can only be read by setting it, so it is set to 0 and put straight back. With a mask of
  // 022 the file must have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(FileBytes, ReadRefusesMissingFilesDirectoriesFifosAndOversizedFiles) {
  ReplayDir dir;
  // A plain blocking open of a FIFO for reading waits for a writer, and none comes here.
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0600), 0);
  dir.WriteFile("big", std::string(101, 'x'));
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.PathOf("none"), "cannot read " + dir.PathOf("none") + ": No such file or directory"},
      {dir.path(), "cannot read " + dir.path() + ": Is a directory"},
      {dir.PathOf("fifo"), "cannot read " + dir.PathOf("fifo") + ": not a regular file"},
      {dir.PathOf("big"), "cannot read " + dir.PathOf("big") + ": File too large"},
  };
  for (const Case& c : cases) {
    const FileBytes read = ReadFileOrSayWhy(c.path, 100);
    EXPECT_EQ(read.error, c.error);
    EXPECT_TRUE(read.bytes.empty());
  }
  // The limit is inclusive: 101 bytes pass at 101 and fail at 100.
  EXPECT_EQ(ReadFileOrSayWhy(dir.PathOf("big"), 101).bytes.size(), 101u);
}

TEST(FileBytes, FailedWritesLeaveNoFileAndNoTemporary) {
  ReplayDir dir;
  dir.WriteFile("a-file", "x");
  std::filesystem::create_directory(dir.PathOf("folder"));
  for (const std::string& path :
       {dir.PathOf("missing/out.bin"), dir.PathOf("a-file/out.bin"), dir.PathOf("folder")}) {
    const std::string error = WriteFileAtomically(path, Bytes(10));
    // rfind from position 0 matches only at the start, so the system's reason after the path is
    // left open.
    EXPECT_EQ(error.rfind("cannot write " + path + ": ", 0), 0u) << error;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.PathOf("folder")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.PathOf("folder")));
  EXPECT_EQ(FilesIn(dir), 2u);
}

// A write that fails half way (here: the file size limit) keeps the old file.
TEST(FileBytes, AWriteCutShortKeepsTheFileThatWasThere) {
  ReplayDir dir;
  const std::string path = dir.PathOf("scene.raw");
  dir.WriteFile("scene.raw", "the old scene");
  // The size limit holds for a whole process, so a child takes it and the test runner keeps its
  // own.
  const pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = WriteFileAtomically(path, Bytes(64800));
    // _exit skips destructors and exit handlers, so the child does not run the cleanup of the
    // parent's objects.
    _exit(error == "cannot write " + path + ": File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(dir.ReadFile("scene.raw"), "the old scene");
  EXPECT_EQ(FilesIn(dir), 1u);
}

}  // namespace
}  // namespace tw::hosts
