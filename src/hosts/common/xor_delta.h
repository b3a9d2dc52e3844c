// SPDX-License-Identifier: MIT
// A difference between two blocks of the same size, as the history keeps its
// checkpoints: the XOR of the two, with its runs of zeros collapsed. The
// encoding is a sequence of (zeros, length, bytes): that many bytes equal in
// both, then `length` bytes of the XOR. Lengths are base-128 varints. XOR
// makes it symmetric: applied to either block it gives the other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::hosts {

// The most bytes an encoding of blocks of `size` bytes can take.
std::size_t MostXorDeltaBytes(std::size_t size);

// Encodes the difference of `now` and `before` into `out`, which has room
// for MostXorDeltaBytes(size); returns the bytes written.
std::size_t EncodeXorDelta(const uint8_t* now, const uint8_t* before, std::size_t size,
                           uint8_t* out);

// XORs the encoded difference into `target` of `size` bytes. Returns false
// at the first token that does not fit the encoding or the target (the
// tokens before it are applied).
bool ApplyXorDelta(const uint8_t* delta, std::size_t delta_bytes, uint8_t* target,
                   std::size_t size);

}  // namespace tw::hosts
