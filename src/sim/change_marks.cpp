// SPDX-License-Identifier: MIT
#include "sim/change_marks.h"

#include <cstdio>
#include <cstdlib>

#include "sim/particle_store.h"

namespace tw {

PositionMarks position_marks;

void ClearAllMarksOf(MarkReader reader) {
  for (std::size_t s = 0; s < kMarkedScreens; ++s) ClearMarks(reader, static_cast<MarkedScreen>(s));
  ClearPositionMarks(reader);
}

void MarkWholePass(bool display_written) {
  MarkWholeScreen(MarkedScreen::kScene);
  if (display_written) MarkWholeScreen(MarkedScreen::kDisplay);
  MarkPositions(0, kParticleCapacity);
}

void MarkEverythingChanged() {
  MarkAllScreens();
  MarkPositions(0, kParticleCapacity);
}

void ResetWriterMarks() {
  screen_marks = {};
  position_marks = {};
  MarkEverythingChanged();
  ForgetWriterCheck();
}

#if defined(TRICKLEWORKS_CHECK_WRITER_MARKS)

namespace {

struct PositionCheck {
  std::array<int16_t, kParticleCapacity + 1> x{};
  std::array<int16_t, kParticleCapacity + 1> y{};
  bool taken = false;
};
PositionCheck position_check;

void CheckPositions(const char* writer) {
  const MarkedParticles marked = PositionsMarkedFor(MarkReader::kCheck);
  if (position_check.taken) {
    for (int32_t i = 0; i <= kParticleCapacity; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (i >= marked.first && i <= marked.last) continue;
      if (particles.particle_x[at] == position_check.x[at] &&
          particles.particle_y[at] == position_check.y[at]) {
        continue;
      }
      std::fprintf(stderr, "writer marks: %s moved particle %d without marking it\n", writer, i);
      std::abort();
    }
  }
  position_check.x = particles.particle_x;
  position_check.y = particles.particle_y;
  position_check.taken = true;
  ClearPositionMarks(MarkReader::kCheck);
}

}  // namespace

void CheckWriterMarks(const char* writer) {
  CheckScreenMarks(writer);
  CheckPositions(writer);
}

void ForgetWriterCheck() {
  ForgetScreenCheck();
  position_check.taken = false;
}

#else

void CheckWriterMarks(const char*) {}
void ForgetWriterCheck() {}

#endif

}  // namespace tw
