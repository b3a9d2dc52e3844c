// SPDX-License-Identifier: MIT
// File services: reads exact and partial, end of file, and the existence test.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/services.h"
#include "support/replay_runner.h"

namespace tw::platform {
namespace {

// Checks opening, seeking, reading and end detection, first on disk files and then on files
// provided from memory. The calls return 0 or an error status and hand results back through
// reference parameters. Provided files and the open observer are shared by the whole process, so
// tests that use them hold an InFolder, which clears both when it goes. That guard also makes
// relative names resolve inside the test's own folder.
TEST(Files, ReadsExactlyUpToAndReportsTheEnd) {
  testing::ReplayDir dir;
  dir.WriteFile("ten", "0123456789");
  File file;
  ASSERT_EQ(OpenFile(dir.PathOf("ten"), file), 0);
  ASSERT_EQ(SeekFile(file, 4), 0);
  char exact[3] = {};
  ASSERT_EQ(ReadExactly(file, exact, 3), 0);
  EXPECT_EQ(std::string(exact, 3), "456");
  // Preset to the opposite of the expected answer, so a call that wrote nothing would fail the
  // check.
  bool at_end = true;
  ASSERT_EQ(AtEndOfFile(file, at_end), 0);
  EXPECT_FALSE(at_end);
  char rest[8] = {};
  std::size_t got = 0;
  // Asks for 8 bytes with 3 left: a partial read is a success, and got tells how many arrived.
  ASSERT_EQ(ReadUpTo(file, rest, sizeof rest, got), 0);
  EXPECT_EQ(std::string(rest, got), "789");
  ASSERT_EQ(AtEndOfFile(file, at_end), 0);
  EXPECT_TRUE(at_end);
  // The same shortage is an error for ReadExactly, even with nothing at all left to read.
  EXPECT_EQ(ReadExactly(file, rest, 1), kStatusShortRead);
  EXPECT_EQ(CloseFile(file), 0);
}

TEST(Files, FailuresCarryTheHostErrno) {
  testing::ReplayDir dir;
  File file;
  EXPECT_EQ(OpenFile(dir.PathOf("absent"), file), ENOENT);
  // The folder is refused when it is opened, not at a later read.
  EXPECT_EQ(OpenFile(dir.path(), file), EISDIR);
}

TEST(Files, OnlyRegularFilesExistAndNamesAreNoPatterns) {
  testing::ReplayDir dir;
  dir.WriteFile("plain.raw", "x");
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  // Opening a FIFO for reading normally waits for a writer, so an existence test that tried to
  // open it could hang here.
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("plain.raw", dir.PathOf("good_link").c_str()), 0);
  // symlink succeeds although its target is absent. The link itself exists, but the test follows
  // it and finds no file.
  ASSERT_EQ(symlink("absent", dir.PathOf("dangling").c_str()), 0);
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"plain.raw", true}, {"good_link", true},  {"folder", false},
               {"fifo", false},     {"dangling", false},  {"absent", false},
               {"*.raw", false},    {"plain.ra?", false}, {"/dev/null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absolute name is used as it stands; joined to the folder it would no longer mean the
    // device.
    const std::string name = c.name[0] == '/' ? c.name : dir.PathOf(c.name);
    EXPECT_EQ(IsRegularFile(name), c.exists);
  }
}

// Runs the test in the folder, and gives the disk back to itself after.
class InFolder {
 public:
  // The initializer runs before the body, so the old folder is recorded before chdir leaves it.
  // With a null buffer getcwd allocates the string, which this object then owns.
  explicit InFolder(const std::string& path) : before_(getcwd(nullptr, 0)) {
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  // Clears the shared file set and the observer, which may refer to the test's locals. Declare the
  // guard after the ReplayDir: it is then destroyed first and leaves the folder while the
  // ReplayDir still exists.
  ~InFolder() {
    ProvideFiles({});
    ObserveFileOpens({});
    EXPECT_EQ(chdir(before_), 0);
    free(before_);  // NOLINT: getcwd's buffer
  }
  // A copy would free the same buffer twice.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  char* before_;
};

// Returns at most 64 bytes, enough for the short files used here. A failed open gives a marker
// text instead of a test failure, so cases can expect it.
std::string ReadAll(const std::string& name) {
  File file;
  if (OpenFile(name, file) != 0) return "<cannot open>";
  std::string text(64, '\0');
  std::size_t got = 0;
  EXPECT_EQ(ReadUpTo(file, text.data(), text.size(), got), 0);
  EXPECT_EQ(CloseFile(file), 0);
  return text.substr(0, got);
}

TEST(Files, ProvidedFilesAreFoundBeforeTheDiskAndNothingIsWritten) {
  testing::ReplayDir dir;
  dir.WriteFile("scene.raw", "on disk");
  dir.WriteFile("other.raw", "only on disk");
  const InFolder here(dir.path());
  // Both names are relative, and the lookup ignores "." parts and doubled slashes:
  // "./sub/./pic.raw" finds "sub/pic.raw". The folder part still counts, so "pic.raw" alone finds
  // nothing.
  ProvideFiles({{"scene.raw", {'m', 'e', 'm'}}, {"sub/pic.raw", {'p'}}});
  std::vector<std::string> opened;
  ObserveFileOpens([&](const std::string& name) { opened.push_back(name); });
  struct Case {
    const char* name;
    const char* read;
  } cases[] = {
      {"scene.raw", "mem"},
      {"./scene.raw", "mem"},
      {"sub//pic.raw", "p"},
      {"./sub/./pic.raw", "p"},
      {"other.raw", "only on disk"},  // the disk after the script's
                                      // files
      {"sub", "<cannot open>"},       // no folder is made up
      {"pic.raw", "<cannot open>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.name), c.read);
    // The existence test must agree with opening, for provided files as well as for those on disk.
    EXPECT_EQ(IsRegularFile(c.name), std::string(c.read) != "<cannot open>");
  }
  // An absolute name is the disk's, whatever it ends in.
  EXPECT_EQ(ReadAll(dir.PathOf("scene.raw")), "on disk");
  EXPECT_FALSE(std::filesystem::exists(dir.PathOf("sub")));
  // Five of the seven cases open a file, and the absolute name makes six. The two failed opens and
  // the IsRegularFile calls add nothing.
  EXPECT_EQ(opened.size(), 6u);  // every open that found a file, by the name asked for
  EXPECT_EQ(opened.front(), "scene.raw");
  // An empty set withdraws the provided files, and the disk file of the same name is visible
  // again.
  ProvideFiles({});
  EXPECT_EQ(ReadAll("scene.raw"), "on disk");
}

TEST(Files, AProvidedFileSeeksAndEndsAsADiskFileDoes) {
  testing::ReplayDir dir;
  const InFolder here(dir.path());
  ProvideFiles({{"ten", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}}});
  File file;
  ASSERT_EQ(OpenFile("ten", file), 0);
  // Two bytes remain after position 8, so the exact read below ends right at the end of the file.
  ASSERT_EQ(SeekFile(file, 8), 0);
  char two[2] = {};
  ASSERT_EQ(ReadExactly(file, two, 2), 0);
  EXPECT_EQ(std::string(two, 2), "89");
  bool at_end = false;
  ASSERT_EQ(AtEndOfFile(file, at_end), 0);
  EXPECT_TRUE(at_end);
  EXPECT_EQ(ReadExactly(file, two, 1), kStatusShortRead);
  ASSERT_EQ(SeekFile(file, 20), 0);  // beyond the end, as lseek allows: reads find nothing
  // Starts nonzero so that the 0 expected below must have been written by ReadUpTo.
  std::size_t got = 1;
  ASSERT_EQ(ReadUpTo(file, two, 2, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(SeekFile(file, -1), EINVAL);
  EXPECT_EQ(CloseFile(file), 0);
}

}  // namespace
}  // namespace tw::platform
