// SPDX-License-Identifier: MIT
#include "hosts/common/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw::hosts {
namespace {

// Empty for a regular file; else what the name is.
std::string NotARegularFile(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISDIR(status.st_mode)) return "a folder, not a font file";
  if (S_ISFIFO(status.st_mode)) return "a FIFO, not a font file";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "a device, not a font file";
  if (S_ISSOCK(status.st_mode)) return "a socket, not a font file";
  return "not a regular file";
}

}  // namespace

FontFile OpenFontFile(const std::string& path) {
  FontFile font;
  // Looked at first, so nothing but a regular file is ever opened; opened
  // without waiting all the same, in case the name was swapped meanwhile.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    font.problem = std::strerror(errno);
    return font;
  }
  if (font.problem = NotARegularFile(status); !font.problem.empty()) return font;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    font.problem = std::strerror(errno);
    return font;
  }
  if (fstat(fd, &status) != 0) {
    font.problem = std::strerror(errno);
  } else {
    font.problem = NotARegularFile(status);
  }
  if (!font.problem.empty()) {
    close(fd);
    return font;
  }
  font.file.reset(fdopen(fd, "rb"));
  if (!font.file) {
    font.problem = std::strerror(errno);
    close(fd);
  }
  return font;
}

}  // namespace tw::hosts
