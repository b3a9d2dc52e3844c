// SPDX-License-Identifier: MIT
#include "gfx/writer_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gfx/screen.h"
#include "platform/unsanitized_bytes.h"

namespace tw {

// Keeps, for each reader and each screen, a bit set of the chunks that may have changed. Writers
// set bits for all readers at once, while a reader looks at its own set through MarksOf and
// empties it with ClearMarks, so one reader's progress never hides a change from another. In
// checking builds, CheckScreenMarks acts as one more reader, holding full copies of the screens to
// prove that the marks cover every change.
ScreenMarks screen_marks;

// Chunks first..last, a word of marks at a time: a pass marks whole screens.
void MarkBytes(MarkedScreen screen, std::size_t first, std::size_t count) {
  // A count of 0 would wrap first + count - 1 when first is 0, and kCount would index past the
  // marks.
  if (count == 0 || screen == MarkedScreen::kCount) return;
  const std::size_t first_chunk = first / kMarkChunk;
  const std::size_t last_chunk = (first + count - 1) / kMarkChunk;
  for (std::size_t word = first_chunk / 64; word <= last_chunk / 64; ++word) {
    const std::size_t low = std::max(first_chunk, word * 64) - word * 64;
    const std::size_t high = std::min(last_chunk, word * 64 + 63) - word * 64;
    // Chunks 60..70 give bits 60..63 in word 0 and bits 0..6 in word 1. Both shifts stay within
    // 0..63, as a shift by 64 would be undefined.
    const uint64_t bits = (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
    for (std::size_t r = 0; r < kMarkReaders; ++r) {
      screen_marks.chunks[r][static_cast<std::size_t>(screen)][word] |= bits;
    }
  }
}

void MarkWholeScreen(MarkedScreen screen) {
  MarkBytes(screen, 0, kScreenBytes);
}

void MarkAllScreens() {
  for (std::size_t s = 0; s < kMarkedScreens; ++s) MarkWholeScreen(static_cast<MarkedScreen>(s));
}

const ChunkMarks& MarksOf(MarkReader reader, MarkedScreen screen) {
  return screen_marks.chunks[static_cast<std::size_t>(reader)][static_cast<std::size_t>(screen)];
}

void ClearMarks(MarkReader reader, MarkedScreen screen) {
  screen_marks.chunks[static_cast<std::size_t>(reader)][static_cast<std::size_t>(screen)] = {};
}

#if defined(TRICKLEWORKS_CHECK_WRITER_MARKS)

namespace {

struct ScreenCheck {
  std::array<Screen, kMarkedScreens> copy{};
  // The address each copy was taken from; null means the copy can't be compared against.
  std::array<const Screen*, kMarkedScreens> of{};
};
ScreenCheck screen_check;

// Indexed by MarkedScreen, so the order must follow that enum.
const char* const kScreenNames[] = {"scene buffer", "display", "image buffer"};

const Screen* ScreenAt(std::size_t s) {
  switch (static_cast<MarkedScreen>(s)) {
    case MarkedScreen::kScene:
      return screens.scene_buffer;
    case MarkedScreen::kDisplay:
      return screens.display;
    case MarkedScreen::kImage:
      return screens.image_buffer;
    case MarkedScreen::kCount:
      break;
  }
  return nullptr;
}

bool Marked(const ChunkMarks& marks, std::size_t chunk) {
  return (marks[chunk / 64] >> (chunk % 64) & 1u) != 0;
}

}  // namespace

// Only the unmarked chunks are compared and only the marked ones copied: the
// check runs after every writer, and whole-screen copies were most of a
// short run's time.
void CheckScreenMarks(const char* writer) {
  for (std::size_t s = 0; s < kMarkedScreens; ++s) {
    const Screen* now = ScreenAt(s);
    if (now == nullptr) {
      screen_check.of[s] = nullptr;
      continue;
    }
    Screen& copy = screen_check.copy[s];
    const ChunkMarks& marks = MarksOf(MarkReader::kCheck, static_cast<MarkedScreen>(s));
    // Another screen than last time: its marks say nothing about the old copy, so it is copied
    // whole without comparing.
    if (screen_check.of[s] != now) {
      UnsanitizedCopy(copy.data(), now->data(), kScreenBytes);
    } else {
      // Each run of unmarked chunks in one comparison.
      for (std::size_t chunk = 0; chunk < kMarkChunks;) {
        if (Marked(marks, chunk)) {
          ++chunk;
          continue;
        }
        std::size_t end = chunk + 1;
        while (end < kMarkChunks && !Marked(marks, end)) {
          // A word of marks without one: 64 chunks at once.
          end += end % 64 == 0 && marks[end / 64] == 0 ? std::size_t{64} : std::size_t{1};
        }
        // The jump of 64 can overshoot: with 250 chunks, a step from 192 lands on 256.
        end = std::min(end, kMarkChunks);
        const std::size_t first = chunk * kMarkChunk;
        const std::size_t last = std::min(end * kMarkChunk, std::size_t{kScreenBytes});
        chunk = end;
        if (!UnsanitizedBytesDiffer(now->data() + first, copy.data() + first, last - first))
          continue;
        for (std::size_t k = first; k < last; ++k) {
          if ((*now)[k] == copy[k]) continue;
          std::fprintf(
              stderr, "writer marks: %s changed the %s at byte %zu (%u to %u) without marking it\n",
              writer, kScreenNames[s], k, unsigned{copy[k]}, unsigned{(*now)[k]});
          std::abort();
        }
      }
      // The unmarked chunks were just found equal, so copying the marked runs makes the whole copy
      // current.
      ForEachMarkedRun(marks, [&](std::size_t first, std::size_t last) {
        UnsanitizedCopy(copy.data() + first, now->data() + first, last - first);
      });
    }
    screen_check.of[s] = now;
    // Cleared last, because `marks` refers to this same set.
    ClearMarks(MarkReader::kCheck, static_cast<MarkedScreen>(s));
  }
}

void ForgetScreenCheck() {
  // With no address remembered, the next check takes the path that copies whole screens.
  screen_check.of = {};
}

#else

void CheckScreenMarks(const char*) {}
void ForgetScreenCheck() {}

#endif

}  // namespace tw
