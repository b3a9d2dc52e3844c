// SPDX-License-Identifier: MIT
// Whole files in and out, with messages: the file layer of the platform
// (platform/file_reading.h, platform/output_files.h), with the failure said
// in one line that names the file as script text is shown, so no name can
// split or colour the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/output_files.h"

namespace tw::hosts {

struct FileBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when the file was read
};

// Reads a regular file of at most max_bytes; a directory, a device, a FIFO
// or a larger file is refused with a message naming the path.
FileBytes ReadFileOrSayWhy(const std::string& path, std::size_t max_bytes);

// Returns an empty string, or what went wrong, naming the path. With
// kNeverReplace a file already there is left alone and the write fails
// with EEXIST's message; `exists` then tells the caller to pick another name.
std::string WriteFileAtomically(
    const std::string& path, std::span<const uint8_t> bytes,
    platform::ExistingFile existing = platform::ExistingFile::kReplaceInPlace,
    bool* exists = nullptr);

// Refuses an output that is the input itself (by device and inode, so also
// through ./name, dir/../name, a link or a hard link): writing it would lose
// the input. Returns an empty string or the one line saying so.
std::string RefuseSameFile(const std::string& input, const std::string& output);

}  // namespace tw::hosts
