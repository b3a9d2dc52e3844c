/*
 * Output collects in a temporary file beside the final one and takes over its name by a rename, so
 * the old content stays until then. Open sets up both names, PutInPlace renames, and the
 * destructor removes a temporary file never put in place. An empty temporary_path_ means nothing
 * is staged, as when a device or FIFO is written directly.
 */
#include "platform/staged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/output_files.h"

namespace tw::platform {

namespace {

int Failure() {
  return errno != 0 ? errno : EIO;
}

// A short name beside the final file, so the rename stays on one file system
// and a final name near the longest allowed still leaves room for it.
std::string TemporaryPattern(const std::string& final_path) {
  const std::size_t slash = final_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final_path.substr(0, slash);
  return folder + "/.trickleworks-XXXXXX";
}

mode_t NewFileMode() {
  // umask can be read only by setting it, so the old mask is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

StagedOutput::~StagedOutput() {
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
}

int StagedOutput::Open(const std::string& path, int& descriptor) {
  descriptor = -1;
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
  temporary_path_.clear();
  final_path_ = path;
  mode_t mode = NewFileMode();
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) return OpenOutputFile(path, descriptor);
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) final_path_ = resolved;
    mode = info.st_mode & 0777;
  } else if (errno != ENOENT) {
    return Failure();
  }
  std::string temporary = TemporaryPattern(final_path_);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failure();
  // mkostemp creates the file for its owner alone, so the intended mode is set afterwards.
  if (fchmod(fd, mode) != 0) {
    const int error = Failure();
    close(fd);
    unlink(temporary.c_str());
    return error;
  }
  temporary_path_ = temporary;
  descriptor = fd;
  return 0;
}

int StagedOutput::PutInPlace() {
  if (temporary_path_.empty()) return 0;
  const int error = rename(temporary_path_.c_str(), final_path_.c_str()) == 0 ? 0 : Failure();
  if (error != 0) unlink(temporary_path_.c_str());
  // Cleared on failure too, so neither a second call nor the destructor touches that name again.
  temporary_path_.clear();
  return error;
}

}  // namespace tw::platform
