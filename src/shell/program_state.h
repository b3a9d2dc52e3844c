// SPDX-License-Identifier: MIT
// Every variable of the system is zero when the program starts, and so is the
// machine (video memory, palette registers, interrupts, the active host). One
// table lists them all: ResetProgramState puts each back there, so a test
// can start from a fresh program, and a checkpoint saves or rebuilds each,
// so a part added for the one is never missed by the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw {

void ResetProgramState();

struct StatePart {
  enum class InCheckpoint {
    kSaved,           // its bytes are in the checkpoint
    kRebuilt,         // a cache of the saved parts: dropped on restore, built again as needed
    kFixedDuringRun,  // set before the loop starts and left alone in it
  };
  const char* name = "";
  InCheckpoint in_checkpoint = InCheckpoint::kSaved;
  void (*reset)() = nullptr;
  std::size_t bytes = 0;  // in a checkpoint; 0 unless saved
  void (*save)(uint8_t* out) = nullptr;
  // Saved parts read their bytes back; rebuilt ones drop what they kept.
  void (*restore)(const uint8_t* in) = nullptr;
};

// In the order ResetProgramState resets them and a checkpoint holds them.
std::span<const StatePart> ProgramStateParts();

}  // namespace tw
