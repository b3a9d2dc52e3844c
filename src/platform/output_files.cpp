#include "platform/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tw::platform {

namespace {

int Failure() {
  return errno != 0 ? errno : EIO;
}

int WriteAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(descriptor, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

int CloseAfter(int descriptor, int error) {
  const bool closed = close(descriptor) == 0;
  if (error != 0) return error;
  return closed ? 0 : Failure();
}

int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes) {
  int descriptor = -1;
  if (const int error = OpenOutputFile(path, descriptor); error != 0) return error;
  return CloseAfter(descriptor, WriteAll(descriptor, bytes));
}

// The file a link names, so replacing it keeps the link.
std::string FileALinkNames(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Beside the final file, so the rename stays on one file system; a short name,
// so a final name near the longest allowed still leaves room for it.
std::string TemporaryPattern(const std::string& final_path) {
  const std::size_t slash = final_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final_path.substr(0, slash);
  return folder + "/.trickleworks-XXXXXX";
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the temporary file beside the final one and makes it the final one.
int Replace(const std::string& final_path, mode_t mode, std::span<const uint8_t> bytes) {
  std::string temporary = TemporaryPattern(final_path);
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return Failure();
  int error = fchmod(descriptor, mode) == 0 ? 0 : Failure();
  if (error == 0) error = WriteAll(descriptor, bytes);
  if (error == 0 && fsync(descriptor) != 0) error = Failure();
  error = CloseAfter(descriptor, error);
  if (error == 0 && rename(temporary.c_str(), final_path.c_str()) != 0) error = Failure();
  if (error != 0) unlink(temporary.c_str());
  return error;
}

}  // namespace

int OpenOutputFile(const std::string& path, int& descriptor) {
  descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor < 0) return Failure();
  // Open was the only step that could wait for a reader; writes block as usual.
  const int status = fcntl(descriptor, F_GETFL);
  if (status < 0 || fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) < 0) {
    const int error = Failure();
    close(descriptor);
    descriptor = -1;
    return error;
  }
  return 0;
}

int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return Failure();
    return Replace(path, NewFileMode(), bytes);  // a new name: nothing to keep
  }
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return WriteInPlace(path, bytes);
  return Replace(FileALinkNames(path), info.st_mode & 0777, bytes);
}

}  // namespace tw::platform
