// SPDX-License-Identifier: MIT
// The complete state at a frame boundary, in the fixed little-endian layout
// the replay runner writes (shell/state_dump_layout.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/state_dump_layout.h"

namespace tw {

inline constexpr std::size_t kStateDumpBytes = dump::kDumpBytes;

std::vector<uint8_t> EncodeStateDump(uint32_t boundary);
// The same into `out`, whose room is kept: for a caller that dumps at many
// boundaries and would otherwise take fresh memory for each.
void EncodeStateDumpInto(uint32_t boundary, std::vector<uint8_t>& out);
// What EncodeStateDump(boundary) holds, digested straight from the state
// in 64 bits: for comparing two runs at every boundary without their dumps.
uint64_t StateDigest(uint32_t boundary);
// All or nothing: a dump that cannot be written whole leaves the file as it
// was. Returns 0 or the errno of the failed write.
int WriteStateDump(const std::string& path, uint32_t boundary);

}  // namespace tw
