// SPDX-License-Identifier: MIT
// The writers' marks of the particles' positions, beside those of the
// screens (gfx/writer_marks.h): per reader, the range of particles whose
// position may have changed. And the marks of both together: everything
// marked as changed, and the check builds' compare of everything.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/writer_marks.h"

namespace tw {

// Particles first..last; none when first > last.
struct MarkedParticles {
  int32_t first = INT32_MAX;
  int32_t last = -1;
};

struct PositionMarks {
  std::array<MarkedParticles, kMarkReaders> of{};
};
extern PositionMarks position_marks;

[[gnu::always_inline]] inline void MarkPositions(int32_t first, int32_t last) {
  for (MarkedParticles& m : position_marks.of) {
    m.first = std::min(m.first, first);
    m.last = std::max(m.last, last);
  }
}

[[gnu::always_inline]] inline void MarkPosition(int32_t i) {
  MarkPositions(i, i);
}

inline MarkedParticles PositionsMarkedFor(MarkReader reader) {
  return position_marks.of[static_cast<std::size_t>(reader)];
}

inline void ClearPositionMarks(MarkReader reader) {
  position_marks.of[static_cast<std::size_t>(reader)] = {};
}

// A pass that does not say what it wrote: the whole scene, the display if
// it wrote it, and every position.
void MarkWholePass(bool display_written);

// Every reader's marks cleared: the readers' copies said nothing.
void ClearAllMarksOf(MarkReader reader);

// Every screen and position may have changed, for every reader: what a
// restore of the program's state (or any writer that cannot say what it
// wrote) calls, so that the readers' next look compares everything.
void MarkEverythingChanged();

// The marks as a program starts: everything changed, the check's copies
// not yet taken.
void ResetWriterMarks();

// In the check builds (TRICKLEWORKS_CHECK_WRITER_MARKS), compares the
// screens and positions with the check's copies and stops the program with
// `writer` named on any change no mark covers; a no-op otherwise.
void CheckWriterMarks(const char* writer);
// The check's copies are taken anew at the next check, without comparing:
// for a test that swaps in other screens and particles.
void ForgetWriterCheck();

}  // namespace tw
