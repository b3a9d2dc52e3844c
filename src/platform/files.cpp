#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services.h"

namespace tw::platform {

int OpenFile(const std::string& name, File& file) {
  // O_NONBLOCK keeps a FIFO from blocking the open; the existence test has
  // already turned such names away, this only guards against a swap between.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return error;
  }
  file.descriptor = fd;
  return 0;
}

int SeekFile(File& file, int64_t offset) {
  if (lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  return 0;
}

int ReadUpTo(File& file, void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (got < count) {
    const ssize_t n = read(file.descriptor, bytes + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

int ReadExactly(File& file, void* buffer, std::size_t count) {
  std::size_t got = 0;
  if (const int error = ReadUpTo(file, buffer, count, got); error != 0) return error;
  return got == count ? 0 : kStatusShortRead;
}

int AtEndOfFile(File& file, bool& at_end) {
  const off_t position = lseek(file.descriptor, 0, SEEK_CUR);
  struct stat info {};
  if (position < 0 || fstat(file.descriptor, &info) != 0) return errno;
  at_end = position >= info.st_size;
  return 0;
}

int CloseFile(File& file) {
  const int fd = file.descriptor;
  file.descriptor = -1;
  if (close(fd) != 0) return errno;
  return 0;
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tw::platform
