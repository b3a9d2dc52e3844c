// SPDX-License-Identifier: MIT
// Opens the help's font file only when it is a regular file: a FIFO would
// block the window in open() until a writer came, and a device such as
// /dev/zero never ends.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tw::hosts {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

struct FontFile {
  FileHandle file;      // open for reading, or null
  std::string problem;  // why not, for a message: "a FIFO, not a font file"
};

FontFile OpenFontFile(const std::string& path);

}  // namespace tw::hosts
