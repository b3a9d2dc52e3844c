// The headless runner end to end: frame boundaries, the closing Esc, console
// lines, pictures, and its own statuses for a bad script or failed output.
#include <string>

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

}  // namespace
}  // namespace tw::testing
