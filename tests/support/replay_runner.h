// End-to-end runs of the headless runner in a scratch directory, and a reader
// for the state dumps it writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::testing {

struct ReplayResult {
  int status = -1;  // exit status, or -1 when the runner did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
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
  ReplayResult Run(std::string_view script) const;
  // Runs the interactive program here with these arguments and console
  // input. stdout_path, when given, replaces the captured standard output
  // (for example "/dev/full").
  ReplayResult RunProgram(const std::vector<std::string>& args, std::string_view console_input,
                          const std::string& stdout_path = "") const;
  // Runs any program here, with no console input.
  ReplayResult RunTool(const char* binary, const std::vector<std::string>& args) const;

 private:
  ReplayResult RunBinary(const char* binary, const std::vector<std::string>& args,
                         const std::string& stdin_path, const std::string& stdout_path) const;

  std::string path_;
};

// The state dump, field by field.
class Dump {
 public:
  explicit Dump(std::string bytes);

  bool valid() const;  // the right size and header
  uint32_t boundary() const;
  uint8_t scene(int x, int y) const { return Byte(12 + x + 320 * y); }
  uint8_t display(int x, int y) const { return Byte(64012 + x + 320 * y); }
  uint8_t image(int x, int y) const { return Byte(128012 + x + 320 * y); }
  uint8_t dac(int index, int component) const { return Byte(192012 + 3 * index + component); }
  uint8_t palette(int index, int component) const { return Byte(192780 + 3 * index + component); }
  int16_t x(int particle) const { return Word(193548 + 2 * (particle - 1)); }
  int16_t y(int particle) const { return Word(213550 + 2 * (particle - 1)); }
  uint8_t heat(int particle) const { return Byte(233552 + (particle - 1)); }
  uint8_t key_down(int code) const { return Byte(243553 + code); }
  // One of the 29 trailing values, by its name in the dump's list.
  int32_t value(std::string_view name) const;
  const std::string& bytes() const { return bytes_; }

 private:
  uint8_t Byte(int offset) const;
  int16_t Word(int offset) const;

  std::string bytes_;
};

}  // namespace tw::testing
