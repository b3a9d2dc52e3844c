// The headless runner end to end: frame boundaries, the closing Esc, console
// lines, pictures, and its own statuses for a bad script or failed output.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "gtest/gtest.h"
#include "platform/exit_statuses.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

TEST(ScriptedHost, DumpsCarryTheirBoundaryAndTheRunStopsAfterTheLastLine) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("type 1\nat 1 dump one.bin\nat 4 dump four.bin\n");
  EXPECT_EQ(result.status, 0);
  const Dump one(dir.ReadFile("one.bin"));
  const Dump four(dir.ReadFile("four.bin"));
  ASSERT_TRUE(one.valid());
  ASSERT_TRUE(four.valid());
  EXPECT_EQ(one.boundary(), 1u);
  EXPECT_EQ(four.boundary(), 4u);
  EXPECT_EQ(four.value("graphics_active"), 1);
  // The runner's closing Esc arrives at the last line's boundary, after its dump.
  EXPECT_EQ(four.value("last_scan"), 0);
  EXPECT_EQ(result.err, "");
}

TEST(ScriptedHost, KeyBytesReachTheHandlerAtTheirBoundary) {
  ReplayDir dir;
  const ReplayResult result =
      dir.Run("at 2 key 1e\nat 2 dump a.bin\nat 3 key 9e 80\nat 3 dump b.bin\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Dump(dir.ReadFile("a.bin")).value("last_scan"), 0x1E);
  EXPECT_EQ(Dump(dir.ReadFile("b.bin")).value("last_scan"), 0x80);
}

TEST(ScriptedHost, LinesAfterTheRunEndedAreReportedOnStandardError) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("at 2 key 01\nat 9 dump late.bin\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.ReadFile("late.bin"), "");
  EXPECT_NE(result.err.find("line 2"), std::string::npos) << result.err;
}

TEST(ScriptedHost, WritesTheDisplayAsAPicture) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("at 1 png shot.png\n");
  EXPECT_EQ(result.status, 0);
  const std::string png = dir.ReadFile("shot.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: width 320, height 200, 8 bits, RGB.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xC8", 8));
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
}

TEST(ScriptedHost, AScriptThatCannotBeParsedNamesTheLineAndRunsNothing) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("type 5\nat 3 key zz\n");
  EXPECT_EQ(result.status, kStatusBadScript);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("script.txt:2:"), std::string::npos) << result.err;
}

TEST(ScriptedHost, AnOutputThatCannotBeWrittenStopsTheReplay) {
  ReplayDir dir;
  const ReplayResult dump = dir.Run("at 1 dump no/such/dir/d.bin\n");
  EXPECT_EQ(dump.status, kStatusOutputFailed);
  EXPECT_NE(dump.err.find("no/such/dir/d.bin"), std::string::npos);
  const ReplayResult png = dir.Run("at 1 png no/such/dir/p.png\n");
  EXPECT_EQ(png.status, kStatusOutputFailed);
}

TEST(ScriptedHost, WhatIsNoScriptIsRefusedWith250NamingIt) {
  ReplayDir dir;
  ASSERT_EQ(mkdir(dir.PathOf("folder").c_str(), 0755), 0);
  // Sparse: 64 MiB and one byte on the file system's word, hardly any on disk.
  dir.WriteFile("huge.txt", "");
  ASSERT_EQ(truncate(dir.PathOf("huge.txt").c_str(), 64 * 1024 * 1024 + 1), 0);
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"folder", "directory"},
      {"huge.txt", "64 MiB"},
      {"/dev/zero", "64 MiB"},  // endless
      {"absent.txt", "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ReplayResult result = dir.RunReplay({c.path});
    EXPECT_EQ(result.status, kStatusBadScript);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(std::string("trickleworks-replay: ") + c.path), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  }
}

TEST(ScriptedHost, ALineWithANulByteIsRefusedBeforeAnythingRuns) {
  using namespace std::string_view_literals;
  ReplayDir dir;
  dir.WriteFile("b800", std::string(800, '\0'));
  for (const std::string_view script :
       {"type 1\nat 2 dump out\0.bin\n"sv, "arg b800\0junk\ntype 1\n"sv}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(script)));
    const ReplayResult result = dir.Run(script);
    EXPECT_EQ(result.status, kStatusBadScript);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("script.txt:"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.PathOf("out")));
  }
}

TEST(ScriptedHost, AScriptWithCrLfLineEndsReplaysLikeItsLfForm) {
  ReplayDir dir;
  dir.WriteFile("b800", std::string(800, '\0'));
  const ReplayResult lf = dir.Run("arg b800\ntype 1\nat 2 dump lf.bin\n");
  const ReplayResult crlf = dir.Run("arg b800\r\ntype 1\r\nat 2 dump crlf.bin\r\n");
  EXPECT_EQ(crlf.status, 0) << crlf.err;
  EXPECT_EQ(crlf.out, lf.out);
  EXPECT_NE(crlf.out.find("Background file: b800\n"), std::string::npos) << crlf.out;
  const Dump dump(dir.ReadFile("crlf.bin"));
  ASSERT_TRUE(dump.valid());
  EXPECT_EQ(dump.value("particle_count"), 1);
  EXPECT_TRUE(dump.bytes() == dir.ReadFile("lf.bin"));
}

TEST(ScriptedHost, ABadLineIsShownWithItsControlCharactersEscaped) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("type 1\r\nat 1\x01 key 01\r\n");
  EXPECT_EQ(result.status, kStatusBadScript);
  EXPECT_NE(result.err.find("script.txt:2: '1\\x01'"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\r'), std::string::npos);
  EXPECT_EQ(result.err.find('\x01'), std::string::npos);
}

// A disk that fills up during the write: the file that was there stays whole.
TEST(ScriptedHost, AnOutputCutShortLeavesTheFileThatWasThereIntact) {
  ReplayDir dir;
  ASSERT_EQ(dir.Run("at 1 dump good.bin\nat 1 png good.png\n").status, 0);
  const std::string good_dump = dir.ReadFile("good.bin");
  const std::string good_png = dir.ReadFile("good.png");
  constexpr long kRoomLeft = 200;
  ASSERT_GT(good_png.size(), static_cast<std::size_t>(kRoomLeft));
  for (const char* script : {"at 1 dump good.bin\n", "at 1 png good.png\n"}) {
    SCOPED_TRACE(script);
    const ReplayResult result =
        dir.Run(script, RunOptions().StdoutTo("/dev/null").FileSizeLimit(kRoomLeft));
    EXPECT_EQ(result.status, kStatusOutputFailed);
    EXPECT_NE(result.err.find("good."), std::string::npos) << result.err;
    EXPECT_TRUE(dir.ReadFile("good.bin") == good_dump);
    EXPECT_TRUE(dir.ReadFile("good.png") == good_png);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      const bool expected = name == "good.bin" || name == "good.png" || name == "script.txt" ||
                            name == ".stdout" || name == ".stderr";  // the runner's own
      EXPECT_TRUE(expected) << "left behind: " << name;
    }
  }
}

}  // namespace
}  // namespace tw::testing
