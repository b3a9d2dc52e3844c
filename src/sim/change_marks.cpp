// SPDX-License-Identifier: MIT
#include "sim/change_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/unsanitized_bytes.h"
#include "sim/particle_store.h"

namespace tw {

// Keeps one range of possibly moved particles per reader, widened by every writer until that
// reader clears it, and offers the broad marks for writers that cannot say what they changed. In
// check builds the positions are also held against a private copy after a writer has run: a
// difference outside the check reader's range aborts the program, and the marked range is then
// copied over so the next check starts level.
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

// Emptying comes first, since marking only widens a range; an empty one runs from INT32_MAX to -1,
// so the first mark sets both ends.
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

uint8_t* BytesOf(int16_t* at) {
  return reinterpret_cast<uint8_t*>(at);
}

// The unmarked particles are compared and the marked ones copied, each range
// at once: the check runs after every writer.
bool SameOutside(int32_t first, int32_t last, int32_t from, int32_t to) {
  const auto same = [](int32_t a, int32_t b) {
    if (a > b) return true;
    const auto at = static_cast<std::size_t>(a);
    const std::size_t bytes = static_cast<std::size_t>(b - a + 1) * sizeof(int16_t);
    return !UnsanitizedBytesDiffer(BytesOf(&particles.particle_x[at]),
                                   BytesOf(&position_check.x[at]), bytes) &&
           !UnsanitizedBytesDiffer(BytesOf(&particles.particle_y[at]),
                                   BytesOf(&position_check.y[at]), bytes);
  };
  // With 5..9 marked, 0..4 and 10..to are compared; with first at 0 the lower part is 0..-1, which
  // counts as the same.
  if (first > last) return same(from, to);
  return same(from, std::min(first - 1, to)) && same(std::max(last + 1, from), to);
}

void CheckPositions(const char* writer) {
  const MarkedParticles marked = PositionsMarkedFor(MarkReader::kCheck);
  if (position_check.taken) {
    if (!SameOutside(marked.first, marked.last, 0, kParticleCapacity)) {
      // Reached only once the bulk compare has failed, to find the lowest unmarked particle that
      // differs.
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
    // Clamped to the arrays, as marks are stored without a bounds test; an empty range stays empty
    // and copies nothing. Unmarked particles already match the copy.
    const int32_t first = std::max(marked.first, int32_t{0});
    const int32_t last = std::min(marked.last, int32_t{kParticleCapacity});
    if (first <= last) {
      const auto at = static_cast<std::size_t>(first);
      const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * sizeof(int16_t);
      UnsanitizedCopy(BytesOf(&position_check.x[at]), BytesOf(&particles.particle_x[at]), bytes);
      UnsanitizedCopy(BytesOf(&position_check.y[at]), BytesOf(&particles.particle_y[at]), bytes);
    }
  } else {
    position_check.x = particles.particle_x;
    position_check.y = particles.particle_y;
    position_check.taken = true;
  }
  // Only the check's own range is emptied, so the other readers still see these changes.
  ClearPositionMarks(MarkReader::kCheck);
}

}  // namespace

void CheckWriterMarks(const char* writer) {
  CheckScreenMarks(writer);
  CheckPositions(writer);
}

void ForgetWriterCheck() {
  ForgetScreenCheck();
  // The old copy may stay: the next check overwrites both arrays before anything is compared with
  // them.
  position_check.taken = false;
}

#else

void CheckWriterMarks(const char*) {}
void ForgetWriterCheck() {}

#endif

}  // namespace tw
