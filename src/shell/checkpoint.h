// SPDX-License-Identifier: MIT
// A checkpoint of the whole system at a frame boundary: every part the
// program state table saves, in its order, after a header that names the
// run's screens. Restored at a boundary, the run goes on exactly as it went
// on from there the first time, given the same bytes at the boundaries. The
// bytes hold pointers: they mean something only in the process and the run
// that saved them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

std::size_t CheckpointBytes();

// out holds CheckpointBytes().
void SaveCheckpoint(uint8_t* out);

// Back to the saved moment; the caches of the saved state are dropped, to be
// built again from it. Returns false and changes nothing when the bytes are
// no checkpoint of this run (another run's screens, or none).
bool RestoreCheckpoint(const uint8_t* in);

}  // namespace tw
