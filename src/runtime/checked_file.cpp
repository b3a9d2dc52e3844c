// SPDX-License-Identifier: MIT
#include "runtime/checked_file.h"

#include <utility>

#include "runtime/runtime_error.h"

namespace tw {

// Turns each non-zero result of a platform file call into the end of the program, except in the
// destructor. Fail passes the error, the action and the stored name to RuntimeErrorStop, which
// throws, so code after a failed call never runs.
CheckedFile::CheckedFile(std::string name) : name_(std::move(name)) {
  if (const int error = platform::OpenFile(name_, file_); error != 0) Fail(error, "opening");
}

// Calls the platform directly and drops the result, because Fail throws ProgramExit and an
// exception leaving a destructor would end the process through std::terminate.
CheckedFile::~CheckedFile() {
  // Only reached on an early exit; the normal path closes and checks.
  if (file_.descriptor >= 0) platform::CloseFile(file_);
}

void CheckedFile::Seek(int64_t offset) {
  if (const int error = platform::SeekFile(file_, offset); error != 0) Fail(error, "seeking in");
}

void CheckedFile::ReadExactly(void* buffer, std::size_t count) {
  if (const int error = platform::ReadExactly(file_, buffer, count); error != 0) {
    Fail(error, "reading");
  }
}

std::size_t CheckedFile::ReadUpTo(void* buffer, std::size_t count) {
  std::size_t got = 0;
  if (const int error = platform::ReadUpTo(file_, buffer, count, got); error != 0) {
    Fail(error, "reading");
  }
  return got;
}

bool CheckedFile::AtEnd() {
  bool at_end = true;
  if (const int error = platform::AtEndOfFile(file_, at_end); error != 0) Fail(error, "reading");
  return at_end;
}

void CheckedFile::Close() {
  if (const int error = platform::CloseFile(file_); error != 0) Fail(error, "closing");
}

void CheckedFile::Fail(int error, const char* doing) {
  RuntimeErrorStop(error, std::string(doing) + " file " + name_);
}

}  // namespace tw
