// SPDX-License-Identifier: MIT
// How often each form of the particle pass ran: the general rules and each
// fast form; and how often the smoothed view rendered or found its image
// already as a render would leave it. A test that runs a fast form beside the
// general one reads them to know that both forms it compares did run. Not part
// of the program's state: nothing reads them to decide anything, and the state
// dump leaves them out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

enum class PassForm : std::size_t {
  kGeneral,
  kLiquid,
  kLiquidResting,  // the liquid pass leaving resting particles out
  kBoil,
  kGas,
  kGasDrift,
  kFire,
  kFireWithoutGravity,
  kFireIdle,  // without gravity, a pass in which nothing moves replayed
  kSmoothRendered,
  kSmoothUnchanged,  // the smoothed view's inputs as its last render left them
  kCount,
};

using PassCounts = std::array<uint64_t, static_cast<std::size_t>(PassForm::kCount)>;
extern PassCounts pass_counts;

inline void CountPass(PassForm form) {
  ++pass_counts[static_cast<std::size_t>(form)];
}

inline uint64_t PassesOf(PassForm form) {
  return pass_counts[static_cast<std::size_t>(form)];
}

}  // namespace tw
