// Records a run as a replay script: the argument, the console lines read, and
// every byte handed to the keyboard and mouse handlers with its boundary.
// Written out at every boundary, so a run that ends badly keeps what was
// recorded up to its last frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace tw::hosts {

class RunRecorder {
 public:
  RunRecorder() = default;
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Creates or truncates the file; returns 0 or the errno.
  int Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }

  void Argument(std::string_view text);
  void TypedLine(std::string_view text);
  void KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes);
  void MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes);
  // Pushes what was recorded out to the file; returns 0 or the errno.
  int Flush();
  void Close();

 private:
  void Text(std::string_view keyword, std::string_view text);
  void Bytes(uint32_t boundary, const char* device, std::span<const uint8_t> bytes);

  std::FILE* file_ = nullptr;
};

}  // namespace tw::hosts
