// SPDX-License-Identifier: MIT
#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tw::platform {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

int Failure() {
  return errno != 0 ? errno : EIO;
}

// Reads until the end, or until one byte more than the limit has arrived.
int ReadAtMost(int descriptor, std::size_t max_bytes, std::vector<uint8_t>& bytes) {
  for (;;) {
    const std::size_t old_size = bytes.size();
    bytes.resize(old_size + std::min(max_bytes + 1 - old_size, kChunkBytes));
    const ssize_t n = read(descriptor, bytes.data() + old_size, bytes.size() - old_size);
    if (n < 0) {
      bytes.resize(old_size);
      if (errno == EINTR) continue;
      return Failure();
    }
    bytes.resize(old_size + static_cast<std::size_t>(n));
    if (bytes.size() > max_bytes) return EFBIG;
    if (n == 0) return 0;
  }
}

int CheckKind(int descriptor, std::size_t max_bytes, Readable readable) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) return Failure();
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return readable == Readable::kStreamsToo ? 0 : EINVAL;
  return static_cast<std::size_t>(info.st_size) > max_bytes ? EFBIG : 0;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::size_t max_bytes, std::vector<uint8_t>& bytes,
                  Readable readable) {
  bytes.clear();
  // O_NONBLOCK: a FIFO that is refused must not block the open first. Reads
  // of a regular file never block anyway.
  const int flags =
      O_RDONLY | O_CLOEXEC | (readable == Readable::kRegularFileOnly ? O_NONBLOCK : 0);
  const int descriptor = open(path.c_str(), flags);
  if (descriptor < 0) return Failure();
  int error = CheckKind(descriptor, max_bytes, readable);
  if (error == 0) error = ReadAtMost(descriptor, max_bytes, bytes);
  close(descriptor);
  if (error != 0) bytes.clear();
  return error;
}

}  // namespace tw::platform
