#include "hosts/pictures/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tw::hosts {

namespace {

std::string Failure(const char* what, const std::string& path, int error) {
  return std::string("cannot ") + what + " " + path + ": " + std::strerror(error);
}

int ReadAll(int fd, std::size_t max_bytes, std::vector<uint8_t>& bytes) {
  std::array<uint8_t, 65536> block{};
  for (;;) {
    const ssize_t n = read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) return EFBIG;
    bytes.insert(bytes.end(), block.data(), block.data() + n);
  }
}

int WriteAll(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp makes the file readable by its owner only; a finished file gets
// what any newly created file gets here.
int UsualMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<int>(0666 & ~mask);
}

// The temporary file's bytes are complete and on disk before it gets its name.
int FillTemporary(int fd, std::span<const uint8_t> bytes) {
  if (const int error = WriteAll(fd, bytes); error != 0) return error;
  if (fchmod(fd, static_cast<mode_t>(UsualMode())) != 0) return errno;
  if (fsync(fd) != 0) return errno;
  return 0;
}

// Without replacing: renameat2 where the file system has it, else a hard link.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

int GiveName(const std::string& from, const std::string& to, Existing existing) {
  if (existing == Existing::kKeep) return RenameWithoutReplacing(from, to);
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FileBytes ReadWholeFile(const std::string& path, std::size_t max_bytes) {
  FileBytes result;
  // O_NONBLOCK: a FIFO must not block the open; it is refused just below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = Failure("read", path, errno);
    return result;
  }
  struct stat info {};
  int error = fstat(fd, &info) != 0 ? errno : 0;
  if (error == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
  if (error == 0 && !S_ISREG(info.st_mode)) error = EINVAL;
  if (error == 0) error = ReadAll(fd, max_bytes, result.bytes);
  close(fd);
  if (error != 0) {
    result.bytes.clear();
    result.error = error == EINVAL ? "cannot read " + path + ": not a regular file"
                                   : Failure("read", path, error);
  }
  return result;
}

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                Existing existing, bool* exists) {
  if (exists != nullptr) *exists = false;
  std::string temporary = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failure("write", path, errno);
  int error = FillTemporary(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = GiveName(temporary, path, existing);
  if (error == 0) return {};
  unlink(temporary.c_str());
  if (exists != nullptr) *exists = error == EEXIST;
  return Failure("write", path, error);
}

}  // namespace tw::hosts
