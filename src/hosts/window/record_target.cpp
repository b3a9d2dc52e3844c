#include "hosts/window/record_target.h"

#include <sys/stat.h>

#include <filesystem>

namespace tw::hosts {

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

bool SamePath(const std::string& a, const std::string& b) {
  const std::filesystem::path first = Resolved(a);
  return !first.empty() && first == Resolved(b);
}

bool SameFile(const std::string& a, const std::string& b) {
  return SameInode(a, b) || SamePath(a, b);
}

}  // namespace

std::optional<std::string> FileTheRecordingWouldOverwrite(
    const std::string& record_path, const std::vector<std::string>& read_names) {
  for (const std::string& name : read_names) {
    if (SameFile(record_path, name)) return name;
  }
  return std::nullopt;
}

}  // namespace tw::hosts
