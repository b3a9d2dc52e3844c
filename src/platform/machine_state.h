// SPDX-License-Identifier: MIT
// The machine's own state as bytes, so a checkpoint of the whole system can
// hold it: the video memory with the palette registers, and the interrupt
// system (both vectors, the interrupt flag and the bytes waiting for it).
// The bytes mean something only to the process that saved them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/services.h"

namespace tw::platform {

inline constexpr std::size_t kVideoStateBytes = kFrameBufferBytes + kPaletteRegisterBytes;
void SaveVideoState(uint8_t* out);
void RestoreVideoState(const uint8_t* in);

// The waiting bytes as (device, byte) pairs in the order of their delivery.
inline constexpr std::size_t kMostPendingBytes = 4096;
inline constexpr std::size_t kInterruptStateBytes =
    2 * sizeof(InterruptHandler) + 1 + 2 + 2 * kMostPendingBytes;
void SaveInterruptState(uint8_t* out);
void RestoreInterruptState(const uint8_t* in);

}  // namespace tw::platform
