// SPDX-License-Identifier: MIT
// The start-up paths end to end: console output byte for byte and the exit
// status, through the headless runner and the interactive program.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "gtest/gtest.h"
#include "shell/expected_text.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

TEST(HelpPages, ShowsBannerAndThreePagesThenStatusOne) {
  ReplayDir dir;
  const ReplayResult answered = dir.Run("arg /?\ntype\ntype\n");
  EXPECT_EQ(answered.out, Banner() + HelpPages());
  EXPECT_EQ(answered.status, 1);

  // End of input reads as an empty line: the waits pass and the text is the same.
  const ReplayResult end_of_input = dir.Run("arg /?\n");
  EXPECT_EQ(end_of_input.out, Banner() + HelpPages());
  EXPECT_EQ(end_of_input.status, 1);
}

TEST(HelpPages, TypedWaitLinesAreNotWrittenByTheProgram) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("arg /?\ntype some words\ntype more\n");
  EXPECT_EQ(result.out, Banner() + HelpPages());
}

TEST(HelpPages, FurtherArgumentsAreIgnored) {
  ReplayDir dir;
  const ReplayResult result = dir.RunProgram({"/?", "extra", "more"}, "\n\n");
  EXPECT_EQ(result.out, Banner() + HelpPages());
  EXPECT_EQ(result.status, 1);
}

TEST(HelpPages, OnlyExactlySlashQuestionMarkAsFirstArgumentShowsHelp) {
  ReplayDir dir;
  // "/?" as the second argument is ignored like any other: the first names the background.
  const ReplayResult second = dir.RunProgram({"nothing.raw", "/?"}, "");
  EXPECT_EQ(second.out, Banner() +
                            "Background file: nothing.raw\nAAAAAAARGHHHH!!!\n"
                            "I can find no file named nothing.raw !!!\n");
  const ReplayResult padded = dir.Run("arg /? \n");
  EXPECT_NE(padded.out.find("Background file: /? \n"), std::string::npos);
  EXPECT_EQ(padded.status, 0);
}

std::string MissingFileOutput(const std::string& name) {
  return Banner() + "Background file: " + name + "\nAAAAAAARGHHHH!!!\nI can find no file named " +
         name + " !!!\n";
}

TEST(BackgroundExistence, NamesThatAreNoRegularFileCountAsMissing) {
  ReplayDir dir;
  ASSERT_EQ(mkdir(dir.PathOf("a_directory").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.PathOf("a_fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", dir.PathOf("a_dangling_link").c_str()), 0);
  dir.WriteFile("picture.raw", std::string(900, '\0'));
  for (const std::string name :
       {"missing.raw", "a_directory", "a_fifo", "a_dangling_link", "*.raw", "pic?ure.raw"}) {
    SCOPED_TRACE(name);
    const ReplayResult result = dir.Run("arg " + name + "\n");
    EXPECT_EQ(result.out, MissingFileOutput(name));
    EXPECT_EQ(result.status, 0);
  }
}

// The system gets at most the first 255 characters of its first argument, so
// the line shows what it will look for.
TEST(BackgroundExistence, TheFirstArgumentIsHandedOverAsItsFirst255Characters) {
  ReplayDir dir;
  const std::string typed = std::string(255, 'n') + "-and-the-rest-nobody-sees.raw";
  const std::string handed_over = typed.substr(0, 255);
  EXPECT_EQ(dir.RunProgram({typed}, "").out, MissingFileOutput(handed_over));
  EXPECT_EQ(dir.Run("arg " + typed + "\n").out, MissingFileOutput(handed_over));

  // A file of the name the system sees is the background.
  dir.WriteFile(handed_over, std::string(800, '\0'));
  const ReplayResult found = dir.Run("arg " + typed + "\ntype 1\n");
  EXPECT_EQ(found.out, Banner() + "Background file: " + handed_over + "\n" + kPrompt + Credits());
  EXPECT_EQ(found.status, 0);
}

TEST(BackgroundExistence, MissingFileNeverAsksForTheParticleCount) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("arg gone.raw\ntype 5\nat 1 dump never.bin\n");
  EXPECT_EQ(result.out.find(kPrompt), std::string::npos);
  EXPECT_EQ(dir.ReadFile("never.bin"), "");
}

TEST(RuntimeErrorStop, BackgroundShorterThanItsHeaderStopsWithError100) {
  ReplayDir dir;
  dir.WriteFile("short.raw", std::string(100, '\x07'));
  const ReplayResult result = dir.Run("arg short.raw\ntype 11\n");
  const std::string before = Banner() + "Background file: short.raw\n" + kPrompt;
  ASSERT_EQ(result.out.substr(0, before.size()), before);
  const std::string rest = result.out.substr(before.size());
  EXPECT_EQ(rest.rfind("Runtime error 100 at ", 0), 0u) << rest;
  EXPECT_EQ(rest.back(), '\n');
  EXPECT_EQ(rest[rest.size() - 2], '.');
  EXPECT_EQ(rest.find("Programmers need food"), std::string::npos);  // no teardown, no credits
  EXPECT_EQ(result.status, 100);
}

TEST(StartUp, NoArgumentRunsAndEndsWithTheCredits) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("type\n");
  EXPECT_EQ(result.out, Banner() + DefaultBackgroundLines() + kPrompt + Credits());
  EXPECT_EQ(result.status, 0);
}

TEST(StartUp, ExistingBackgroundRunsAndEndsWithTheCredits) {
  ReplayDir dir;
  dir.WriteFile("scene.raw", std::string(800 + 320 * 10, '\0'));
  const ReplayResult result = dir.Run("arg scene.raw\ntype 1\n");
  EXPECT_EQ(result.out, Banner() + "Background file: scene.raw\n" + kPrompt + Credits());
  EXPECT_EQ(result.status, 0);
}

TEST(ConsoleFailure, AFailedWriteIsARuntimeErrorStopWithTheHostErrno) {
  ReplayDir dir;
  // /dev/full fails every write with ENOSPC (28).
  const ReplayResult full = dir.RunProgram({}, "\n", RunOptions().StdoutTo("/dev/full"));
  EXPECT_EQ(full.status, 28);
  EXPECT_EQ(full.err, "Runtime error 028 at writing to the console.\n");
}

TEST(ConsoleFailure, AClosedPipeIsAnErrorNotASignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);  // nobody will ever read: every write fails with EPIPE
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execl(TRICKLEWORKS_PATH, "trickleworks", "/?", nullptr);
    _exit(127);
  }
  close(fds[1]);
  int wait_status = 0;
  ASSERT_EQ(waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status)) << "ended by signal " << WTERMSIG(wait_status);
  EXPECT_EQ(WEXITSTATUS(wait_status), EPIPE);
}

}  // namespace
}  // namespace tw::testing
