#include "hosts/scripted/run_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_files.h"

namespace tw::hosts {

bool ScriptLineCanHold(std::string_view text) {
  return text.find('\n') == std::string_view::npos && text.find('\0') == std::string_view::npos &&
         (text.empty() || text.back() != '\r');
}

RunRecorder::~RunRecorder() {
  Close();
}

int RunRecorder::Open(const std::string& path) {
  Close();
  lost_.clear();
  int descriptor = -1;
  if (const int error = platform::OpenOutputFile(path, descriptor); error != 0) return error;
  file_ = fdopen(descriptor, "w");
  if (file_ == nullptr) {
    const int error = errno != 0 ? errno : EIO;
    close(descriptor);
    return error;
  }
  std::fputs("# A Trickleworks run, recorded by the window.\n", file_);
  return 0;
}

void RunRecorder::Argument(std::string_view text) {
  Text("arg", text);
}

void RunRecorder::TypedLine(std::string_view text) {
  Text("type", text);
}

void RunRecorder::KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes) {
  Bytes(boundary, "key", bytes);
}

void RunRecorder::MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes) {
  Bytes(boundary, "mouse", bytes);
}

void RunRecorder::Text(std::string_view keyword, std::string_view text) {
  if (!Writing()) return;
  if (!ScriptLineCanHold(text)) {
    lost_ = std::string(keyword == "arg" ? "the argument" : "a line typed at the console") +
            " ends in a carriage return or holds a line feed or a NUL byte, which a replay "
            "script cannot hold";
    return;
  }
  // An empty line is the keyword alone; otherwise one blank, then the text
  // exactly, blanks included.
  std::fwrite(keyword.data(), 1, keyword.size(), file_);
  if (!text.empty()) {
    std::fputc(' ', file_);
    std::fwrite(text.data(), 1, text.size(), file_);
  }
  std::fputc('\n', file_);
}

void RunRecorder::Bytes(uint32_t boundary, const char* device, std::span<const uint8_t> bytes) {
  if (!Writing() || bytes.empty()) return;
  std::fprintf(file_, "at %u %s", static_cast<unsigned>(boundary), device);
  for (const uint8_t byte : bytes) std::fprintf(file_, " %02X", static_cast<unsigned>(byte));
  std::fputc('\n', file_);
}

std::string RunRecorder::Flush() {
  if (!Writing()) return lost_;
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
    lost_ = std::strerror(errno != 0 ? errno : EIO);
  return lost_;
}

std::string RunRecorder::Close() {
  if (file_ == nullptr) return lost_;
  Flush();
  if (std::fclose(file_) != 0 && lost_.empty()) lost_ = std::strerror(errno != 0 ? errno : EIO);
  file_ = nullptr;
  return lost_;
}

}  // namespace tw::hosts
