// SPDX-License-Identifier: MIT
#include <new>

#include "platform/services.h"

namespace tw::platform {

// The bytes start uninitialised, and the caller releases them through FreeBlock.
uint8_t* AllocateBlock(std::size_t size) {
  return new (std::nothrow) uint8_t[size];
}

void FreeBlock(uint8_t* block) {
  delete[] block;
}

}  // namespace tw::platform
