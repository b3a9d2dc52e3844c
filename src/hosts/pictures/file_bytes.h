// Whole files in and out. Pictures and scenes are small, so they are read at
// once; they are written through a temporary file in the same folder that is
// renamed into place, so a failed write never leaves a half-written file
// under the name asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::hosts {

struct FileBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when the file was read
};

// Reads a regular file of at most max_bytes; a directory, a device, a FIFO
// or a larger file is refused with a message naming the path.
FileBytes ReadWholeFile(const std::string& path, std::size_t max_bytes);

enum class Existing { kReplace, kKeep };

// Returns an empty string, or what went wrong, naming the path. With
// Existing::kKeep a file already there is left alone and the write fails
// with EEXIST's message; `exists` then tells the caller to pick another name.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                Existing existing = Existing::kReplace, bool* exists = nullptr);

}  // namespace tw::hosts
