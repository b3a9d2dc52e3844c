// SPDX-License-Identifier: MIT
// The runner's `at F gif N STEP PATH`, read back by giflib: every picture
// equals the runner's PNG at the same boundary, the delays keep the run's
// pace, the run goes on until the last picture, and a settled pile stays small.
#include <cstdio>
#include <string>
#include <vector>

#include "gif_frames.h"
#include "gtest/gtest.h"
#include "platform/exit_statuses.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

GifShown Decoded(const ReplayDir& dir, const char* name) {
  const GifShown shown = DecodeGif(Bytes(dir.ReadFile(name)));
  EXPECT_EQ(shown.error, "") << name;
  return shown;
}

TEST(GifCapture, EveryPictureEqualsThePngAtItsBoundary) {
  // Gas, then the tracer's glow and the fire colours: pictures that move and
  // palettes that change between them.
  std::string script = "type 301\nat 1 gif 12 7 run.gif\n";
  const int keys_at[] = {10, 20, 30, 50};
  const char* keys[] = {"22", "02", "1E", "22"};  // g, 1, a, g
  for (int picture = 0, key = 0; picture < 12; ++picture) {
    const int boundary = 1 + 7 * picture;
    while (key < 4 && keys_at[key] < boundary) {
      script += "at " + std::to_string(keys_at[key]) + " key " + keys[key] + "\n";
      script += "at " + std::to_string(keys_at[key] + 1) + " key 80\n";
      ++key;
    }
    script += "at " + std::to_string(boundary) + " png p" + std::to_string(picture) + ".png\n";
  }
  ReplayDir dir;
  const ReplayResult result = dir.Run(script);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const GifShown shown = Decoded(dir, "run.gif");
  ASSERT_EQ(shown.pictures.size(), 12u);
  EXPECT_EQ(shown.width, 320);
  EXPECT_EQ(shown.height, 200);
  int total = 0;
  int own_colours = 0;
  for (std::size_t i = 0; i < shown.pictures.size(); ++i) {
    SCOPED_TRACE(i);
    std::string error;
    const std::vector<uint8_t> png =
        PngAsRgb(Bytes(dir.ReadFile("p" + std::to_string(i) + ".png")), error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(shown.pictures[i].rgb == png);
    total += shown.pictures[i].delay;
    own_colours += shown.pictures[i].own_colours ? 1 : 0;
  }
  EXPECT_EQ(total, 120);  // 12 pictures of 7 frames at 70 a second: 1.2 s
  // The glow and the fire changed the palette, into spare entries of the
  // one shared table.
  EXPECT_EQ(own_colours, 0);
}

TEST(GifCapture, TheRunGoesOnUntilTheLastPictureOrWritesWhatItTook) {
  ReplayDir dir;
  // The gif line is the last carried out: the run lasts until boundary 21.
  ReplayResult result = dir.Run("type 1\nat 1 gif 3 10 long.gif\nat 2 dump early.bin\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Decoded(dir, "long.gif").pictures.size(), 3u);
  // Esc at boundary 12 ends the run before the fourth picture is due.
  result = dir.Run("type 1\nat 1 gif 10 5 cut.gif\nat 12 key 01\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Decoded(dir, "cut.gif").pictures.size(), 3u);  // boundaries 1, 6 and 11
  EXPECT_NE(result.err.find("line 2"), std::string::npos) << result.err;
  // A run that ends before the first picture writes nothing.
  result = dir.Run("at 1 key 01\nat 5 gif 2 1 none.gif\n");
  EXPECT_EQ(dir.ReadFile("none.gif"), "");
}

TEST(GifCapture, AnAnimatedPictureThatCannotBeWrittenStopsTheReplay) {
  ReplayDir dir;
  const ReplayResult result = dir.Run("at 1 gif 2 1 no/such/folder/a.gif\n");
  EXPECT_EQ(result.status, kStatusOutputFailed);
  EXPECT_NE(result.err.find("line 1"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("no/such/folder/a.gif"), std::string::npos) << result.err;
}

// A settled pile, with the tracer's glow off (key 1) and on: on, entry 255
// changes every frame, so the tracer and the palette strip look different in
// every picture, and each picture stores the rectangle between them; its
// changed entry goes to a spare entry of the shared table, not into a table
// of its own. Every picture still shows exactly the PNG of its boundary.
TEST(GifCapture, ASettledPileOfTenThousandParticlesStaysSmall) {
  // With the glow on, every picture against its PNG: each moved entries.
  const struct {
    const char* keys;
    std::size_t largest;
    int every;
  } cases[] = {{"at 10 key 02\nat 11 key 82\n", 24'000, 23}, {"", 210'000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string script = std::string("type 10001\n") + c.keys + "at 3000 gif 700 1 pile.gif\n";
    for (int k = 0; k < 700; k += c.every)
      script += "at " + std::to_string(3000 + k) + " png p" + std::to_string(k) + ".png\n";
    ReplayDir dir;
    const ReplayResult result = dir.Run(script);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string gif = dir.ReadFile("pile.gif");
    EXPECT_LT(gif.size(), c.largest);
    const GifShown shown = DecodeGif(Bytes(gif));
    ASSERT_EQ(shown.pictures.size(), 700u);
    for (int k = 0; k < 700; k += c.every) {
      SCOPED_TRACE(k);
      std::string error;
      const std::vector<uint8_t> png =
          PngAsRgb(Bytes(dir.ReadFile("p" + std::to_string(k) + ".png")), error);
      ASSERT_EQ(error, "");
      EXPECT_TRUE(shown.pictures[static_cast<std::size_t>(k)].rgb == png);
      EXPECT_FALSE(shown.pictures[static_cast<std::size_t>(k)].own_colours);
      EXPECT_EQ(shown.pictures[static_cast<std::size_t>(k)].delay, 2);  // 50 a second
    }
    std::printf("a settled pile of 10001 over 700 boundaries, %s: %zu bytes\n",
                *c.keys == 0 ? "glow on" : "glow off", gif.size());
  }
}

// Thousands of captures open at once: each holds its own file and last
// picture, but the LZW dictionary is shared, and all of them together have one
// budget, past which the line that would go beyond it is refused.
TEST(GifCapture, CapturesOpenAtOnceShareOneMemoryBudget) {
  auto many = [](int lines) {
    std::string script = "type 1\n";
    for (int k = 0; k < lines; ++k) script += "at 1 gif 2 50 g" + std::to_string(k) + ".gif\n";
    return script;
  };
  ReplayDir dir;
  RunOptions options;
#ifndef __SANITIZE_ADDRESS__
  // 2000 at once held 4.4 GB when each had a dictionary of its own.
  options.MemoryLimit(long{768} << 20);
#endif
  ReplayResult result = dir.Run(many(2000), options);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Decoded(dir, "g0.gif").pictures.size(), 2u);
  EXPECT_EQ(Decoded(dir, "g1999.gif").pictures.size(), 2u);
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "15,500 first pictures take longer than a child may run under the sanitizer";
#endif
  // About 15,500 fill the 1 GiB: the message names the line and its file.
  const ReplayDir refused;
  result = refused.Run(many(16000));
  EXPECT_EQ(result.status, kStatusBadScript);
  const std::size_t at = result.err.find("script.txt:");
  const std::size_t named = result.err.find("written to g");
  ASSERT_NE(at, std::string::npos) << result.err;
  ASSERT_NE(named, std::string::npos) << result.err;
  EXPECT_NE(result.err.find("more than 1 GiB"), std::string::npos) << result.err;
  const int line = std::stoi(result.err.substr(at + 11));
  EXPECT_EQ(line, std::stoi(result.err.substr(named + 12)) + 2);  // line k + 2 writes gk.gif
  EXPECT_GT(line, 10000);
  EXPECT_EQ(refused.ReadFile("g0.gif"), "");  // the run stopped: nothing written
}

// A run whose memory runs out ends with one line and its own status, never
// an uncaught exception.
TEST(GifCapture, MemoryThatRunsOutEndsTheRunWithOneLine) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  std::string script = "type 1\n";
  for (int k = 0; k < 6000; ++k) script += "at 1 gif 2 50 g" + std::to_string(k) + ".gif\n";
  ReplayDir dir;
  const ReplayResult result = dir.Run(script, RunOptions().MemoryLimit(long{256} << 20));
  EXPECT_EQ(result.status, kStatusHostOutOfMemory);
  EXPECT_EQ(result.err, "trickleworks-replay: out of memory: the run cannot go on\n");
}

}  // namespace
}  // namespace tw::testing
