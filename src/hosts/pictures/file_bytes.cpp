// SPDX-License-Identifier: MIT
#include "hosts/pictures/file_bytes.h"

#include <cerrno>
#include <cstring>

#include "hosts/common/shown_text.h"
#include "platform/file_reading.h"

namespace tw::hosts {

namespace {

// Wraps the platform's whole-file calls so that their errno results become one-line messages, with
// paths passed through ShownText. Reading and writing report through the same helper, and an empty
// message means success.
std::string Failure(const char* what, const std::string& path, int error) {
  return std::string("cannot ") + what + " " + ShownText(path) + ": " + std::strerror(error);
}

}  // namespace

FileBytes ReadFileOrSayWhy(const std::string& path, std::size_t max_bytes) {
  FileBytes result;
  const int error = platform::ReadWholeFile(path, max_bytes, result.bytes);
  // EINVAL gets its own wording, since the system's text for it would not tell the user that the
  // path is the trouble.
  if (error == EINVAL) {
    result.error = "cannot read " + ShownText(path) + ": not a regular file";
  } else if (error != 0) {
    result.error = Failure("read", path, error);
  }
  return result;
}

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                platform::ExistingFile existing, bool* exists) {
  const int error = platform::WriteWholeFile(path, bytes, existing);
  // Set on every call that passes a pointer, so a success or another failure resets an earlier
  // true.
  if (exists != nullptr) *exists = error == EEXIST;
  return error == 0 ? std::string() : Failure("write", path, error);
}

std::string RefuseSameFile(const std::string& input, const std::string& output) {
  // This only compares and writes nothing, so it has to be asked before the output is written.
  if (!platform::SameFile(input, output)) return {};
  return "cannot write " + ShownText(output) + ": it is the same file as " + ShownText(input) +
         ", which is read; write into another file";
}

}  // namespace tw::hosts
