// SPDX-License-Identifier: MIT
// TRICKLEWORKS_RECORD end to end, without a display: what cannot be recorded
// is refused before anything is written (status 253, one line on standard
// error), and a recording lost during the run shows in the exit status.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/exit_statuses.h"
#include "shell/expected_text.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

RunOptions RecordingInto(const std::string& path) {
  return RunOptions().Set("TRICKLEWORKS_RECORD", path).Unset("DISPLAY").Unset("WAYLAND_DISPLAY");
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ProgramRecording, ARecordingThatWouldOverwriteAFileTheRunReadsIsRefused) {
  ReplayDir dir;
  dir.WriteFile("scene.raw", std::string(900, '\x05'));
  dir.WriteFile("aa.col", std::string(768, '\x07'));
  ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
  ASSERT_EQ(link(dir.PathOf("scene.raw").c_str(), dir.PathOf("hard.raw").c_str()), 0);
  ASSERT_EQ(symlink("scene.raw", dir.PathOf("soft.raw").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string record;
  } cases[] = {
      {{"scene.raw"}, "scene.raw"},
      {{"scene.raw"}, "sub/../scene.raw"},
      {{"scene.raw"}, "hard.raw"},
      {{"soft.raw"}, "scene.raw"},
      {{}, "aa.col"},
      {{"scene.raw"}, dir.PathOf("aa.col")},
      {{"absent.raw"}, "./absent.raw"},  // would be created, then read as the background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const ReplayResult result = dir.RunProgram(c.args, "1\n", RecordingInto(c.record));
    EXPECT_EQ(result.status, kStatusCannotRecord);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find(c.record), std::string::npos) << result.err;
    EXPECT_TRUE(dir.ReadFile("scene.raw") == std::string(900, '\x05')) << "scene.raw changed";
    EXPECT_TRUE(dir.ReadFile("aa.col") == std::string(768, '\x07')) << "aa.col changed";
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("absent.raw")));
  }
  // Another file is accepted; the run then needs a display, and without one
  // it never starts, so nothing is recorded.
  const ReplayResult other = dir.RunProgram({"scene.raw"}, "1\n", RecordingInto("run.txt"));
  EXPECT_EQ(other.status, kStatusNoWindow) << other.err;
  EXPECT_FALSE(std::filesystem::exists(dir.PathOf("run.txt")));
}

// The folder's files, but for the runner's own (.stdin, .stdout, .stderr).
std::vector<std::string> FolderNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProgramRecording, ARunThatCannotStartLeavesTheFileThatWasThere) {
  ReplayDir dir;
  dir.WriteFile("scene.raw", std::string(900, '\x05'));
  dir.WriteFile("run.txt", "an earlier recording\n");
  ASSERT_EQ(chmod(dir.PathOf("run.txt").c_str(), 0640), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"scene.raw"}}) {
    const ReplayResult result = dir.RunProgram(args, "1\n", RecordingInto("run.txt"));
    EXPECT_EQ(result.status, kStatusNoWindow) << result.err;
    EXPECT_EQ(dir.ReadFile("run.txt"), "an earlier recording\n");
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"run.txt", "scene.raw"}));
  }
  // A run that ends before its loop ran is recorded, in the place and with
  // the permissions of the file it replaces.
  const ReplayResult missing = dir.RunProgram({"absent.raw"}, "", RecordingInto("run.txt"));
  EXPECT_EQ(missing.status, 0) << missing.err;
  EXPECT_NE(dir.ReadFile("run.txt").find("\narg absent.raw\n"), std::string::npos)
      << dir.ReadFile("run.txt");
  struct stat info {};
  ASSERT_EQ(stat(dir.PathOf("run.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"run.txt", "scene.raw"}));
}

TEST(ProgramRecording, AnArgumentAScriptCannotHoldIsRefused) {
  ReplayDir dir;
  for (const std::string argument : {"two\nlines.raw", "pic.raw\r"}) {
    SCOPED_TRACE(::testing::PrintToString(argument));
    const ReplayResult result = dir.RunProgram({argument}, "1\n", RecordingInto("run.txt"));
    EXPECT_EQ(result.status, kStatusCannotRecord);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("run.txt")));
  }
}

TEST(ProgramRecording, ARecordingLostDuringTheRunEndsWith253AfterTheRun) {
  ReplayDir dir;
  // The help pages need no display; their waits are console lines to record.
  const ReplayResult result = dir.RunProgram({"/?"}, "\n\n", RecordingInto("/dev/full"));
  EXPECT_EQ(result.out, Banner() + HelpPages());  // the run went on to its end
  EXPECT_EQ(result.status, kStatusCannotRecord);
  EXPECT_NE(result.err.find("recording"), std::string::npos) << result.err;
}

TEST(ProgramRecording, AFifoNobodyReadsIsRefusedWithoutWaiting) {
  ReplayDir dir;
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0644), 0);
  const ReplayResult result = dir.RunProgram({}, "1\n", RecordingInto("fifo"));
  EXPECT_EQ(result.status, kStatusCannotRecord);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(LineCount(result.err), 1) << result.err;
  EXPECT_NE(result.err.find("nobody reads"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tw::testing
