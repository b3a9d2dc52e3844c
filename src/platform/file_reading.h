// SPDX-License-Identifier: MIT
// The one whole-file reader of the hosts and tools, as Chocolate Doom's
// M_ReadFile serves its engine: the state dumps checked, the pictures and
// scenes imported, the files a recording carries, and the replay scripts,
// which may also come from a pipe. Whatever the name, the memory used stays
// bounded by the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::platform {

// What a whole-file read takes besides a regular file.
enum class Readable {
  // Nothing else: a FIFO is refused without waiting for a writer, and so is
  // a device.
  kRegularFileOnly,
  // Pipes, FIFOs and devices too, read to their end: the open waits for a
  // FIFO's writer, and an endless input is read only one byte past the limit.
  kStreamsToo,
};

// Reads the whole file of at most max_bytes into bytes. Returns 0 or the
// errno: EISDIR for a folder, EINVAL for what `readable` does not take,
// EFBIG for more than max_bytes (a regular file's size tells it before any
// read); bytes is then empty.
int ReadWholeFile(const std::string& path, std::size_t max_bytes, std::vector<uint8_t>& bytes,
                  Readable readable = Readable::kRegularFileOnly);

}  // namespace tw::platform
