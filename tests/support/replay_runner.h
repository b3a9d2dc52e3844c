// SPDX-License-Identifier: MIT
// End-to-end runs of the headless runner in a scratch directory, and a reader
// for the state dumps it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/state_dump_layout.h"

namespace tw::testing {

struct ReplayResult {
  int status = -1;  // exit status, or -1 when the runner did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// How a child run differs from a plain one.
struct RunOptions {
  RunOptions& Set(std::string name, std::string value) {
    environment.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  RunOptions& Unset(std::string name) {
    environment.emplace_back(std::move(name), std::nullopt);
    return *this;
  }
  RunOptions& StdoutTo(std::string path) {
    stdout_path = std::move(path);
    return *this;
  }
  RunOptions& FileSizeLimit(long bytes) {
    file_size_limit = bytes;
    return *this;
  }
  RunOptions& MemoryLimit(long bytes) {
    memory_limit = bytes;
    return *this;
  }

  // Variables set (or, without a value, removed) in the child's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // Replaces the captured standard output (for example "/dev/full").
  std::string stdout_path;
  // When non-zero, no file the child writes may grow beyond this many bytes
  // (writes past it fail with EFBIG): a disk that fills up during a write.
  long file_size_limit = 0;
  // When non-zero, the child's address space is at most this many bytes: a
  // machine whose memory runs out. (Not under the address sanitizer, which
  // reserves far more.)
  long memory_limit = 0;
};

// A fresh directory, removed at the end of the test; the runner runs there.
class ReplayDir {
 public:
  ReplayDir();
  ~ReplayDir();
  ReplayDir(const ReplayDir&) = delete;
  ReplayDir& operator=(const ReplayDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(std::string_view name) const;
  void WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;

  // Writes the script as "script.txt" and runs the runner on it.
  ReplayResult Run(std::string_view script, const RunOptions& options = {}) const;
  // Runs the runner here with these arguments.
  ReplayResult RunReplay(const std::vector<std::string>& args,
                         const RunOptions& options = {}) const;
  // Runs the interactive program here with these arguments and console input.
  ReplayResult RunProgram(const std::vector<std::string>& args, std::string_view console_input,
                          const RunOptions& options = {}) const;
  // Runs any program here, with no console input.
  ReplayResult RunTool(const char* binary, const std::vector<std::string>& args) const;

 private:
  ReplayResult RunBinary(const char* binary, const std::vector<std::string>& args,
                         const std::string& stdin_path, const RunOptions& options) const;

  std::string path_;
};

// The state dump, field by field.
class Dump {
 public:
  explicit Dump(std::string bytes);

  bool valid() const;  // the right size and header
  uint32_t boundary() const;
  uint8_t scene(int x, int y) const { return Byte(dump::kSceneBuffer, x + 320 * y); }
  uint8_t display(int x, int y) const { return Byte(dump::kDisplay, x + 320 * y); }
  uint8_t image(int x, int y) const { return Byte(dump::kImageBuffer, x + 320 * y); }
  uint8_t dac(int index, int component) const {
    return Byte(dump::kPaletteRegisters, 3 * index + component);
  }
  uint8_t palette(int index, int component) const {
    return Byte(dump::kPalette, 3 * index + component);
  }
  int16_t x(int particle) const { return Word(dump::kParticleX, particle - 1); }
  int16_t y(int particle) const { return Word(dump::kParticleY, particle - 1); }
  uint8_t heat(int particle) const { return Byte(dump::kParticleHeat, particle - 1); }
  uint8_t key_down(int code) const { return Byte(dump::kKeyDown, code); }
  // One of the 29 trailing values, by its name in the dump's list.
  int32_t value(std::string_view name) const;
  const std::string& bytes() const { return bytes_; }

 private:
  // The index-th byte or 16-bit word of a field; out of it, out_of_range.
  uint8_t Byte(const dump::Field& field, int index) const;
  int16_t Word(const dump::Field& field, int index) const;
  uint32_t Unsigned32(const dump::Field& field) const;

  std::string bytes_;
};

}  // namespace tw::testing
