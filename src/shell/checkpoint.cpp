// SPDX-License-Identifier: MIT
#include "shell/checkpoint.h"

#include <array>
#include <cstring>

#include "gfx/screen.h"
#include "shell/program_state.h"

namespace tw {

namespace {

// Opens every checkpoint; RestoreCheckpoint compares these eight bytes before it touches any
// state.
constexpr std::array<uint8_t, 8> kMagic = {'T', 'W', 'C', 'K', 'P', 'T', '1', '\n'};

// The run a checkpoint belongs to: its screens, which the run keeps from its
// set-up to its end.
struct RunIdentity {
  const Screen* image_buffer = nullptr;
  const Screen* scene_buffer = nullptr;
};
constexpr std::size_t kHeaderBytes = kMagic.size() + sizeof(RunIdentity);

RunIdentity ThisRun() {
  return {screens.image_buffer, screens.scene_buffer};
}

// Adds up every row without looking at its kind, so a part that is not saved must keep bytes at 0
// for the total to match what SaveCheckpoint writes.
std::size_t SavedBytes() {
  std::size_t total = 0;
  for (const StatePart& part : ProgramStateParts()) total += part.bytes;
  return total;
}

}  // namespace

std::size_t CheckpointBytes() {
  static const std::size_t bytes = kHeaderBytes + SavedBytes();
  return bytes;
}

void SaveCheckpoint(uint8_t* out) {
  std::memcpy(out, kMagic.data(), kMagic.size());
  const RunIdentity run = ThisRun();
  std::memcpy(out + kMagic.size(), &run, sizeof run);
  out += kHeaderBytes;
  for (const StatePart& part : ProgramStateParts()) {
    if (part.in_checkpoint != StatePart::InCheckpoint::kSaved) continue;
    part.save(out);
    out += part.bytes;
  }
}

bool RestoreCheckpoint(const uint8_t* in) {
  RunIdentity saved;
  std::memcpy(&saved, in + kMagic.size(), sizeof saved);
  const RunIdentity run = ThisRun();
  // All checks come before the first restore, so a refusal leaves the state untouched. Without the
  // null test, a checkpoint taken with no screens would match a moment that also has none.
  if (std::memcmp(in, kMagic.data(), kMagic.size()) != 0 || run.scene_buffer == nullptr ||
      saved.image_buffer != run.image_buffer || saved.scene_buffer != run.scene_buffer) {
    return false;
  }
  in += kHeaderBytes;
  for (const StatePart& part : ProgramStateParts()) {
    // Rebuilt parts do get their restore call; with bytes at 0 they drop their cache and leave the
    // read position where it is.
    if (part.in_checkpoint == StatePart::InCheckpoint::kFixedDuringRun) continue;
    part.restore(in);
    in += part.bytes;
  }
  return true;
}

}  // namespace tw
