// SPDX-License-Identifier: MIT
// A file opened for reading whose every operation stops the program on
// failure, naming the file in the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services.h"

namespace tw {

class CheckedFile {
 public:
  explicit CheckedFile(std::string name);
  ~CheckedFile();
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  void Seek(int64_t offset);
  void ReadExactly(void* buffer, std::size_t count);
  std::size_t ReadUpTo(void* buffer, std::size_t count);
  bool AtEnd();
  void Close();

 private:
  [[noreturn]] void Fail(int error, const char* doing);

  std::string name_;
  platform::File file_;
};

}  // namespace tw
