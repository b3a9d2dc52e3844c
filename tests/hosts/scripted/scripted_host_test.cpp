// SPDX-License-Identifier: MIT
// The headless runner end to end: frame boundaries, the closing Esc, console
// lines, pictures, and its own statuses for a bad script or failed output.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "platform/exit_statuses.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

// The tests put a script in a ReplayDir, run it and judge the replay from outside: by exit status,
// captured output and the files in the folder. State inside the program is reached by scripting a
// dump at the boundary of interest and reading named values through Dump. Refused scripts must
// also leave standard output empty, which shows that the run never began.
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
  // Lines of one boundary act in script order, so the dump at 2 already sees 1e. At 3 two bytes
  // arrive, and last_scan keeps the later one, 80.
  const ReplayResult result =
      dir.Run("at 2 key 1e\nat 2 dump a.bin\nat 3 key 9e 80\nat 3 dump b.bin\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Dump(dir.ReadFile("a.bin")).value("last_scan"), 0x1E);
  EXPECT_EQ(Dump(dir.ReadFile("b.bin")).value("last_scan"), 0x80);
}

TEST(ScriptedHost, LinesAfterTheRunEndedAreReportedOnStandardError) {
  ReplayDir dir;
  // Key 01 is the press code of Esc and ends the run at boundary 2, so the dump at 9 is never
  // made. The message gives the script line, 2, not the boundary, and the status stays 0.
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
  // The signature takes 8 bytes, the chunk length and type 4 each, and width and height 4 each.
  // That puts the bit depth at offset 24 and the colour type at 25.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: width 320, height 200, 8 bits, RGB.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xC8", 8));
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
}

TEST(ScriptedHost, AScriptThatCannotBeParsedNamesTheLineAndRunsNothing) {
  ReplayDir dir;
  // The first line is valid, so the empty output below shows that the whole script is parsed
  // before any of it runs.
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
    // RunReplay is given the path itself, while scripts passed to Run are reported as script.txt.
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
  // With b800 present, the second script would find its background if the name were cut at the
  // NUL, so only the NUL itself can get it refused.
  dir.WriteFile("b800", std::string(800, '\0'));
  for (const std::string_view script :
       {"type 1\nat 2 dump out\0.bin\n"sv, "arg b800\0junk\ntype 1\n"sv}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(script)));
    const ReplayResult result = dir.Run(script);
    EXPECT_EQ(result.status, kStatusBadScript);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("script.txt:"), std::string::npos) << result.err;
    // A name cut at the NUL would have made the first script dump to "out".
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
  // A CR kept at the end of the argument would ask for a file named "b800\r", which does not
  // exist.
  EXPECT_NE(crlf.out.find("Background file: b800\n"), std::string::npos) << crlf.out;
  const Dump dump(dir.ReadFile("crlf.bin"));
  ASSERT_TRUE(dump.valid());
  EXPECT_EQ(dump.value("particle_count"), 1);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
  EXPECT_TRUE(dump.bytes() == dir.ReadFile("lf.bin"));
}

TEST(ScriptedHost, ABadLineIsShownWithItsControlCharactersEscaped) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("type 1\r\nat 1\x01 key 01\r\n");
  EXPECT_EQ(result.status, kStatusBadScript);
  // The doubled backslash makes this the four visible characters \x01, not the control byte, which
  // must not appear raw.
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
  // The limit only tests something if the picture doesn't fit within it.
  ASSERT_GT(good_png.size(), static_cast<std::size_t>(kRoomLeft));
  for (const char* script : {"at 1 dump good.bin\n", "at 1 png good.png\n"}) {
    SCOPED_TRACE(script);
    // With standard output sent to /dev/null, the run's own text takes none of the room, so the
    // scripted output is what meets the limit.
    const ReplayResult result =
        dir.Run(script, RunOptions().StdoutTo("/dev/null").FileSizeLimit(kRoomLeft));
    EXPECT_EQ(result.status, kStatusOutputFailed);
    EXPECT_NE(result.err.find("good."), std::string::npos) << result.err;
    EXPECT_TRUE(dir.ReadFile("good.bin") == good_dump);
    EXPECT_TRUE(dir.ReadFile("good.png") == good_png);
    // Catches partial or temporary files that a failed write leaves under another name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      const bool expected = name == "good.bin" || name == "good.png" || name == "script.txt" ||
                            name == ".stdout" || name == ".stderr";  // the runner's own
      EXPECT_TRUE(expected) << "left behind: " << name;
    }
  }
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. A last group of n bytes is
// filled up with zeros and gives n + 1 digits, then '='. For "hi", 68 69 00 splits into 26, 6, 36
// and 0, and with n = 2 the result is "aGk=". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      text += k <= n ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

// A background with its palette (entry i is i, i / 2, 63 - i / 4) and a wall
// along row `wall_row`.
std::string Background(int wall_row) {
  // The first 768 of the 800 leading bytes are the palette, 256 entries of three; the other 32
  // stay zero. The 64000 after them are the picture, 320 by 200.
  std::string bytes(800 + 64000, '\0');
  for (int i = 0; i < 256; ++i) {
    // The three components stay within 0..63: entry 200 becomes 8, 36, 13.
    bytes[static_cast<std::size_t>(3 * i)] = static_cast<char>(i & 63);
    bytes[static_cast<std::size_t>(3 * i + 1)] = static_cast<char>((i / 2) & 63);
    bytes[static_cast<std::size_t>(3 * i + 2)] = static_cast<char>(63 - (i / 4) % 64);
  }
  for (int x = 20; x < 300; ++x) bytes[static_cast<std::size_t>(800 + wall_row * 320 + x)] = 9;
  return bytes;
}

// Sorted because directory_iterator gives no fixed order.
std::vector<std::string> FolderNames(const ReplayDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScriptedHost, AScriptsFilesAreFoundBeforeTheFolderAndNothingIsWritten) {
  const std::string carried = Background(120);
  // The same run from a file in the folder: what the carried file must give.
  ReplayDir on_disk;
  on_disk.WriteFile("my scene.raw", carried);
  ASSERT_EQ(on_disk.Run("arg my scene.raw\ntype 301\nat 40 dump d.bin\n").status, 0);
  const std::string expected = on_disk.ReadFile("d.bin");
  ASSERT_TRUE(Dump(expected).valid());
  // Makes sure the wall from the file is in the scene; otherwise two runs that both ignored their
  // background would agree below.
  ASSERT_EQ(Dump(expected).scene(100, 120), 9);

  ReplayDir dir;
  // Same name but with the wall in row 60, so reading this file by mistake would change the dump.
  dir.WriteFile("my scene.raw", Background(60));  // the script's file comes first
  // Base64 holds no spaces, so the name can be the rest of the line, spaces included. The "./" in
  // front must not stop it from matching the argument.
  const ReplayResult result =
      dir.Run("file " + Base64(carried) +
              " ./my scene.raw\narg my scene.raw\ntype 301\nat 40 dump d.bin\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(dir.ReadFile("d.bin") == expected);
  EXPECT_TRUE(dir.ReadFile("my scene.raw") == Background(60));
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{".stderr", ".stdout", "d.bin",
                                                        "my scene.raw", "script.txt"}));
  EXPECT_EQ(result.out, on_disk.Run("arg my scene.raw\ntype 301\nat 40 dump d.bin\n").out);

  // aa.col, without an argument: the palette the script carries.
  ReplayDir empty;
  const std::string palette = carried.substr(0, 768);
  ASSERT_EQ(empty.Run("file " + Base64(palette) + " aa.col\ntype 1\nat 1 dump p.bin\n").status, 0);
  const Dump with_palette(empty.ReadFile("p.bin"));
  ASSERT_TRUE(with_palette.valid());
  for (const int index : {0, 17, 200, 255}) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(with_palette.palette(index, c),
                static_cast<uint8_t>(palette[static_cast<std::size_t>(3 * index + c)]));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(empty.PathOf("aa.col")));
}

TEST(ScriptedHost, ABadFileLineIsRefusedWith250NamingItsLine) {
  ReplayDir dir;
  for (const char* script :
       {"type 1\nfile aGk= ../up.raw\n", "type 1\nfile aGk= /tmp/x\n", "type 1\nfile aG!= x\n",
        "file aGk= x\nfile aGk= ./x\n", "at 1 key 01\nfile aGk= x\n"}) {
    SCOPED_TRACE(script);
    const ReplayResult result = dir.Run(script);
    EXPECT_EQ(result.status, kStatusBadScript);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("script.txt:2:"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tw::testing
