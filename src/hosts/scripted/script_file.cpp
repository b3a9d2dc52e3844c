// SPDX-License-Identifier: MIT
#include "hosts/scripted/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw::hosts {

namespace {

constexpr std::size_t kMebibyte = std::size_t{1024} * 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

std::string TooLarge(std::size_t limit) {
  // A limit of 64 * 1024 * 1024 reads "64 MiB"; one of 1000 has a remainder and reads "1000
  // bytes".
  const std::string size = limit % kMebibyte == 0 ? std::to_string(limit / kMebibyte) + " MiB"
                                                  : std::to_string(limit) + " bytes";
  return "it is larger than " + size + ", the most a script may hold";
}

// Reads until the end, or until one byte more than the limit has arrived.
std::string ReadAtMost(int descriptor, std::string& text, std::size_t limit) {
  text.clear();
  for (;;) {
    // Never 0: the loop returns as soon as the text outgrows the limit. The extra byte tells a
    // file of exactly `limit` bytes from a longer one.
    const std::size_t room = limit + 1 - text.size();
    const std::size_t old_size = text.size();
    text.resize(old_size + std::min(room, kChunkBytes));
    const ssize_t n = read(descriptor, text.data() + old_size, text.size() - old_size);
    if (n < 0 && errno == EINTR) {
      // The interrupted read delivered nothing, so the zero bytes added for it must go or they
      // would count as file content.
      text.resize(old_size);
      continue;
    }
    if (n < 0) return std::strerror(errno);
    text.resize(old_size + static_cast<std::size_t>(n));
    if (text.size() > limit) return TooLarge(limit);
    if (n == 0) return {};
  }
}

}  // namespace

std::string ReadScriptFile(const std::string& path, std::string& text, std::size_t limit) {
  text.clear();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat info {};
  std::string error;
  if (fstat(descriptor, &info) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "it is a directory";
  } else if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > limit) {
    error = TooLarge(limit);  // known without reading a byte
  } else {
    error = ReadAtMost(descriptor, text, limit);
  }
  close(descriptor);
  // A read that failed midway leaves its first chunks behind; the caller gets none of them.
  if (!error.empty()) text.clear();
  return error;
}

}  // namespace tw::hosts
