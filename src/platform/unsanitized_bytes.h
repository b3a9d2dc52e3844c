// SPDX-License-Identifier: MIT
// Compare, copy and digest for the checks that go over whole screens many
// times a run (the writers' check after every writer, the round trip's state
// at every boundary): under the sanitizers memcmp checks the shadow of every
// byte it reads, and a traced loop counts every word. The bytes are the
// program's own arrays, whole and in bounds, so these run outside the
// sanitizers and the coverage; optimised, their loops are vectorised.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__clang__)
#define TW_UNSANITIZED __attribute__((noinline, no_sanitize("address", "undefined", "coverage")))
#elif defined(__GNUC__)
#define TW_UNSANITIZED \
  __attribute__((noinline, no_sanitize("address", "undefined"), no_sanitize_coverage))
#else
#define TW_UNSANITIZED
#endif

namespace tw {

// Whether the n bytes at a and b differ.
bool UnsanitizedBytesDiffer(const uint8_t* a, const uint8_t* b, std::size_t n);
// The n bytes at from copied to to; the two do not overlap.
void UnsanitizedCopy(uint8_t* to, const uint8_t* from, std::size_t n);
// `seed` carried on over the n bytes at a: a digest in which any one
// changed byte always shows, and several nearly always do. Not for input
// anyone could choose to collide.
uint64_t UnsanitizedDigest(uint64_t seed, const uint8_t* a, std::size_t n);

}  // namespace tw
