// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/services.h"

namespace tw::platform {

namespace {

// Serves reads from two sources behind one File: byte vectors provided in memory, and regular
// files on disk. OpenFile looks among the provided files first, so one of those hides a disk file
// of the same name. From then on a non-null file.provided steers seeking, reading, the end test
// and closing to memory, with file.position as the offset; otherwise the descriptor and the
// kernel's offset serve. A File points into provided_files, so that list must not be replaced
// while such a file is open.
std::vector<ProvidedFile> provided_files;
std::function<void(const std::string&)> open_observer;

// The name without "." parts and empty ones, so "./a//b" and "a/b" are one
// name; an absolute name never names a provided file.
std::string PlainName(const std::string& name) {
  if (name.empty() || name.front() == '/') return {};
  std::string plain;
  std::size_t start = 0;
  // Reaching start == size is allowed: "a/" then yields a last empty part, which is skipped, and
  // the result is "a". A ".." part is kept as it stands.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part(name.data() + start, end - start);
    if (!part.empty() && part != ".") {
      if (!plain.empty()) plain += '/';
      plain += part;
    }
    start = end + 1;
  }
  return plain;
}

const ProvidedFile* FindProvided(const std::string& name) {
  if (provided_files.empty()) return nullptr;
  const std::string plain = PlainName(name);
  // An absolute name given to ProvideFiles is stored as an empty one; stopping here keeps it from
  // matching.
  if (plain.empty()) return nullptr;
  const auto found = std::find_if(provided_files.begin(), provided_files.end(),
                                  [&](const ProvidedFile& file) { return file.name == plain; });
  return found == provided_files.end() ? nullptr : &*found;
}

}  // namespace

void ProvideFiles(std::vector<ProvidedFile> files) {
  // Stored in the same form that lookups use, so plain equality finds them; of two equal names the
  // first wins.
  for (ProvidedFile& file : files) file.name = PlainName(file.name);
  provided_files = std::move(files);
}

const std::vector<uint8_t>* ProvidedBytes(const std::string& name) {
  const ProvidedFile* provided = FindProvided(name);
  return provided == nullptr ? nullptr : &provided->bytes;
}

void ObserveFileOpens(std::function<void(const std::string& name)> observer) {
  open_observer = std::move(observer);
}

int OpenFile(const std::string& name, File& file) {
  if (const ProvidedFile* provided = FindProvided(name)) {
    file.provided = &provided->bytes;
    file.position = 0;
    // The observer hears the name as the caller wrote it, and only once the open has succeeded.
    if (open_observer) open_observer(name);
    return 0;
  }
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
  if (open_observer) open_observer(name);
  return 0;
}

int SeekFile(File& file, int64_t offset) {
  if (file.provided != nullptr) {
    if (offset < 0) return EINVAL;
    file.position = static_cast<std::size_t>(offset);
    return 0;
  }
  if (lseek(file.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
  return 0;
}

int ReadUpTo(File& file, void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  auto* bytes = static_cast<char*>(buffer);
  if (file.provided != nullptr) {
    const std::size_t size = file.provided->size();
    // A seek may leave the position past the end, where the unsigned subtraction would wrap. With
    // 10 bytes, position 8 leaves 2 and position 12 leaves 0.
    const std::size_t left = file.position < size ? size - file.position : 0;
    got = std::min(count, left);
    if (got != 0) std::memcpy(bytes, file.provided->data() + file.position, got);
    file.position += got;
    return 0;
  }
  // One read may return less than asked, so it repeats until count is met or the end comes, which
  // is no error: got tells the difference.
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
  if (file.provided != nullptr) {
    at_end = file.position >= file.provided->size();
    return 0;
  }
  // Moving by 0 from the current place reports the offset without changing it.
  const off_t position = lseek(file.descriptor, 0, SEEK_CUR);
  struct stat info {};
  if (position < 0 || fstat(file.descriptor, &info) != 0) return errno;
  at_end = position >= info.st_size;
  return 0;
}

int CloseFile(File& file) {
  if (file.provided != nullptr) {
    file.provided = nullptr;
    return 0;
  }
  const int fd = file.descriptor;
  // Cleared before the close, so even a failed close leaves no old number behind to be closed
  // twice.
  file.descriptor = -1;
  if (close(fd) != 0) return errno;
  return 0;
}

bool IsRegularFile(const std::string& name) {
  if (FindProvided(name) != nullptr) return true;
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tw::platform
