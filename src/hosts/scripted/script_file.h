// SPDX-License-Identifier: MIT
// Reading a replay script from its file, a pipe or a device
// (platform/file_reading.h): the whole of it, or a reason why not, in the
// runner's words.
#pragma once

#include <cstddef>
#include <string>

namespace tw::hosts {

inline constexpr std::size_t kLargestScriptBytes = std::size_t{64} * 1024 * 1024;

// Puts the file's bytes into text. Returns an empty string, or why the file
// cannot be a script (its error, a directory, more than `limit` bytes: an
// endless input is read only up to the limit).
std::string ReadScriptFile(const std::string& path, std::string& text,
                           std::size_t limit = kLargestScriptBytes);

}  // namespace tw::hosts
