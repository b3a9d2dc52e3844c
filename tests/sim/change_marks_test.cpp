// SPDX-License-Identifier: MIT
// The writers' marks: what each writer marks, and the check builds' stop on
// a change no mark covers.
#include "sim/change_marks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "gfx/line_drawing.h"
#include "sim_fixture.h"

namespace tw::testing {
namespace {

class ChangeMarksTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    for (std::size_t r = 0; r < kMarkReaders; ++r) ClearAllMarksOf(static_cast<MarkReader>(r));
  }
  static bool Marked(MarkedScreen screen, std::size_t chunk) {
    return (MarksOf(MarkReader::kRestingSet, screen)[chunk / 64] >> (chunk % 64) & 1u) != 0;
  }
  static std::size_t MarkedCount(MarkedScreen screen) {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kMarkChunks; ++c) n += Marked(screen, c) ? 1u : 0u;
    return n;
  }
};

TEST_F(ChangeMarksTest, APixelWrittenWithWhatItHeldMarksNothing) {
  PutPixel(10, 0, 0, *scene_);
  EXPECT_EQ(MarkedCount(MarkedScreen::kScene), 0u);
  PutPixel(10, 1, 7, *scene_);  // byte 330: chunk 1
  EXPECT_TRUE(Marked(MarkedScreen::kScene, 1));
  EXPECT_EQ(MarkedCount(MarkedScreen::kScene), 1u);
  EXPECT_EQ(MarkedCount(MarkedScreen::kDisplay), 0u);
  // Every reader has the mark until it clears its own.
  ClearAllMarksOf(MarkReader::kRestingSet);
  EXPECT_EQ(MarksOf(MarkReader::kSmoothView, MarkedScreen::kScene)[0], uint64_t{1} << 1);
}

TEST_F(ChangeMarksTest, RunsMarkEveryChunkTheyTouch) {
  struct Case {
    std::size_t first;
    std::size_t count;
    std::size_t first_chunk;
    std::size_t last_chunk;
  };
  for (const Case c : {Case{0, 1, 0, 0}, Case{255, 2, 0, 1}, Case{256, 256, 1, 1},
                       Case{16000, 320, 62, 63}, Case{16128, 300, 63, 64},
                       Case{0, kScreenBytes, 0, kMarkChunks - 1}, Case{63990, 10, 249, 249}}) {
    ClearAllMarksOf(MarkReader::kRestingSet);
    MarkBytes(MarkedScreen::kImage, c.first, c.count);
    for (std::size_t chunk = 0; chunk < kMarkChunks; ++chunk) {
      EXPECT_EQ(Marked(MarkedScreen::kImage, chunk),
                chunk >= c.first_chunk && chunk <= c.last_chunk)
          << c.first << "+" << c.count << " chunk " << chunk;
    }
  }
}

TEST_F(ChangeMarksTest, EachWriterMarksTheScreenItWrote) {
  FillScreen(*display_, 3);
  EXPECT_EQ(MarkedCount(MarkedScreen::kDisplay), kMarkChunks);
  EXPECT_EQ(MarkedCount(MarkedScreen::kScene), 0u);
  DrawLine(0, 199, 319, 199, 9, *scene_);  // the last row: chunks 248 and 249
  EXPECT_EQ(MarkedCount(MarkedScreen::kScene), 2u);
  EXPECT_TRUE(Marked(MarkedScreen::kScene, 249));
  CopyScreen(*scene_, *image_);
  EXPECT_EQ(MarkedCount(MarkedScreen::kImage), kMarkChunks);
  // A screen that is none of the program's is nobody's concern.
  ClearAllMarksOf(MarkReader::kRestingSet);
  Screen other{};
  FillScreen(other, 5);
  PutPixel(1, 1, 6, other);
  for (const MarkedScreen s :
       {MarkedScreen::kScene, MarkedScreen::kDisplay, MarkedScreen::kImage}) {
    EXPECT_EQ(MarkedCount(s), 0u);
  }
  // Moves from outside mark their particles.
  particles.particle_count = 301;
  AddParticles();
  const MarkedParticles added = PositionsMarkedFor(MarkReader::kRestingSet);
  EXPECT_EQ(added.first, 302);
  EXPECT_EQ(added.last, 401);
  MarkEverythingChanged();
  EXPECT_EQ(MarkedCount(MarkedScreen::kScene), kMarkChunks);
  EXPECT_EQ(PositionsMarkedFor(MarkReader::kSmoothView).first, 0);
  EXPECT_EQ(PositionsMarkedFor(MarkReader::kSmoothView).last, kParticleCapacity);
}

#if defined(TRICKLEWORKS_CHECK_WRITER_MARKS)

using ChangeMarksDeathTest = ChangeMarksTest;

TEST_F(ChangeMarksDeathTest, TheCheckStopsOnAChangeNoMarkCoversAndNamesItsWriter) {
  CheckWriterMarks("the set-up");  // takes its copies
  PutPixel(100, 100, 7, *scene_);
  Place(3, 50, 60);
  CheckWriterMarks("marked writers");  // passes: every change is marked
  // What a check passed is its copy from then on: the marked pixel and
  // particle are compared again, unmarked, at the next check.
  CheckWriterMarks("nothing since");
  EXPECT_DEATH(
      {
        (*scene_)[100 * 320 + 100] = 9;
        CheckWriterMarks("a second write");
      },
      "a second write changed the scene buffer at byte 32100 \\(7 to 9\\) without marking it");
  EXPECT_DEATH(
      {
        particles.particle_x[3] = 51;
        CheckWriterMarks("a second move");
      },
      "a second move moved particle 3 without marking it");
  EXPECT_DEATH(
      {
        (*display_)[12345] = 8;
        CheckWriterMarks("a raw write");
      },
      "a raw write changed the display at byte 12345 \\(0 to 8\\) without marking it");
  EXPECT_DEATH(
      {
        particles.particle_y[9] = 5;
        CheckWriterMarks("a raw move");
      },
      "a raw move moved particle 9 without marking it");
  // A mark covers its whole chunk, and MarkEverythingChanged all of them.
  (*image_)[0] = 1;
  (*image_)[255] = 1;
  MarkBytes(MarkedScreen::kImage, 0, 1);
  CheckWriterMarks("a chunk marked once");
  (*scene_)[40000] = 4;
  particles.particle_x[77] = 5;
  MarkEverythingChanged();
  CheckWriterMarks("a restore");
}

#endif

}  // namespace
}  // namespace tw::testing
