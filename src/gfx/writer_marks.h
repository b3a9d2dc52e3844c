// SPDX-License-Identifier: MIT
// What the writers of the screens changed, so that those who keep copies of
// the screens (the resting set, the smoothed view) look only there instead
// of comparing whole screens. Every writer marks the 256-byte chunks whose
// bytes it changed, for every reader; a reader takes its own marks and clears
// them. A mark means "may have changed": a reader still compares a marked
// chunk with its copy, so a mark too many costs a compare and never an error.
// Marks are a cache: MarkEverythingChanged keeps every reader exact after the
// screens or positions were put back from anywhere.
//
// With TRICKLEWORKS_CHECK_WRITER_MARKS (the test and sanitizer builds), a
// check keeps copies of its own and at named points (after each writer of a
// frame, at the start of a pass) compares everything, stopping with the
// writer's name on a change that no mark covers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture_size.h"

namespace tw {

inline constexpr std::size_t kMarkChunk = 256;
inline constexpr std::size_t kMarkChunks = (kScreenBytes + kMarkChunk - 1) / kMarkChunk;
inline constexpr std::size_t kMarkWords = (kMarkChunks + 63) / 64;

enum class MarkReader : uint8_t {
  kRestingSet,
  kSmoothView,
#if defined(TRICKLEWORKS_CHECK_WRITER_MARKS)
  kCheck,
#endif
  kCount
};
inline constexpr std::size_t kMarkReaders = static_cast<std::size_t>(MarkReader::kCount);

enum class MarkedScreen : uint8_t { kScene, kDisplay, kImage, kCount };
inline constexpr std::size_t kMarkedScreens = static_cast<std::size_t>(MarkedScreen::kCount);

// Bit c % 64 of word c / 64: chunk c may have changed.
using ChunkMarks = std::array<uint64_t, kMarkWords>;

struct ScreenMarks {
  std::array<std::array<ChunkMarks, kMarkedScreens>, kMarkReaders> chunks{};
};
extern ScreenMarks screen_marks;

[[gnu::always_inline]] inline void MarkChunkOf(MarkedScreen screen, std::size_t offset) {
  const std::size_t chunk = offset / kMarkChunk;
  const uint64_t bit = uint64_t{1} << (chunk % 64);
  for (std::size_t r = 0; r < kMarkReaders; ++r) {
    screen_marks.chunks[r][static_cast<std::size_t>(screen)][chunk / 64] |= bit;
  }
}

// Bytes first..first + count - 1 of the screen.
void MarkBytes(MarkedScreen screen, std::size_t first, std::size_t count);
void MarkWholeScreen(MarkedScreen screen);
void MarkAllScreens();

const ChunkMarks& MarksOf(MarkReader reader, MarkedScreen screen);
void ClearMarks(MarkReader reader, MarkedScreen screen);

// Calls visit(first, last) for each run of marked chunks as byte offsets
// first..last - 1 within the picture.
template <typename Visit>
void ForEachMarkedRun(const ChunkMarks& marks, Visit visit) {
  std::size_t chunk = 0;
  while (chunk < kMarkChunks) {
    const uint64_t word = marks[chunk / 64] >> (chunk % 64);
    if (word == 0) {
      chunk = (chunk / 64 + 1) * 64;
      continue;
    }
    chunk += static_cast<std::size_t>(__builtin_ctzll(word));
    if (chunk >= kMarkChunks) break;
    std::size_t end = chunk + 1;
    while (end < kMarkChunks && (marks[end / 64] >> (end % 64) & 1u) != 0) ++end;
    const std::size_t last_byte =
        end * kMarkChunk < std::size_t{kScreenBytes} ? end * kMarkChunk : std::size_t{kScreenBytes};
    visit(chunk * kMarkChunk, last_byte);
    chunk = end;
  }
}

[[gnu::always_inline]] inline bool AnyMarked(const ChunkMarks& marks) {
  uint64_t any = 0;
  for (const uint64_t word : marks) any |= word;
  return any != 0;
}

// The check's copies of the screens, compared at CheckScreenMarks; a no-op
// in the other builds. `writer` names what wrote since the last check.
void CheckScreenMarks(const char* writer);
// The check's copies taken anew, without comparing (the screens were put
// back whole, or are other screens now).
void ForgetScreenCheck();

}  // namespace tw
