// SPDX-License-Identifier: MIT
#include "platform/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
  return folder + "/.twXXXXXX";
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Without replacing: renameat2 where the file system has it, else a hard link.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return Failure();
#endif
  if (link(from.c_str(), to.c_str()) != 0) return Failure();
  unlink(from.c_str());
  return 0;
}

int GiveName(const std::string& from, const std::string& to, ExistingFile existing) {
  if (existing == ExistingFile::kNeverReplace) return RenameWithoutReplacing(from, to);
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : Failure();
}

// Creates the temporary file beside the final one with the final file's mode.
int OpenTemporary(const std::string& final_path, mode_t mode, std::string& temporary,
                  int& descriptor) {
  temporary = TemporaryPattern(final_path);
  descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return Failure();
  if (fchmod(descriptor, mode) == 0) return 0;
  const int error = Failure();
  close(descriptor);
  unlink(temporary.c_str());
  descriptor = -1;
  return error;
}

// Writes the temporary file beside the final one and makes it the final one.
int Replace(const std::string& final_path, mode_t mode, std::span<const uint8_t> bytes,
            ExistingFile existing) {
  std::string temporary;
  int descriptor = -1;
  if (const int error = OpenTemporary(final_path, mode, temporary, descriptor); error != 0) {
    return error;
  }
  int error = WriteAll(descriptor, bytes);
  if (error == 0 && fsync(descriptor) != 0) error = Failure();
  error = CloseAfter(descriptor, error);
  if (error == 0) error = GiveName(temporary, final_path, existing);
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

int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, ExistingFile existing) {
  if (existing == ExistingFile::kNeverReplace) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return EEXIST;
    if (errno != ENOENT) return Failure();
    return Replace(path, NewFileMode(), bytes, existing);
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return Failure();
    return Replace(path, NewFileMode(), bytes, existing);  // a new name: nothing to keep
  }
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return WriteInPlace(path, bytes);
  return Replace(FileALinkNames(path), info.st_mode & 0777, bytes, existing);
}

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
    final_path_ = FileALinkNames(path);
    mode = info.st_mode & 0777;
  } else if (errno != ENOENT) {
    return Failure();
  }
  std::string temporary;
  if (const int error = OpenTemporary(final_path_, mode, temporary, descriptor); error != 0) {
    return error;
  }
  temporary_path_ = temporary;
  return 0;
}

int StagedOutput::PutInPlace() {
  if (temporary_path_.empty()) return 0;
  const int error = rename(temporary_path_.c_str(), final_path_.c_str()) == 0 ? 0 : Failure();
  if (error != 0) unlink(temporary_path_.c_str());
  temporary_path_.clear();
  return error;
}

namespace {

bool SameInode(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The absolute path with links and dot folders resolved, as far as the path
// exists; what does not exist yet is appended as named. Empty when even that
// cannot be had.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return {};
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (SameInode(a, b)) return true;
  const std::filesystem::path first = Resolved(a);
  return !first.empty() && first == Resolved(b);
}

}  // namespace tw::platform
