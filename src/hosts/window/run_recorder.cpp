/*
 * Writes a run to a text file, one line per event. The argument and console lines go through Text
 * as a keyword and the exact text; keyboard and mouse bytes go through Bytes with their boundary
 * number. Both write to file_, which stays null until Open succeeds, and do nothing while it is
 * null. They return no error themselves; a failed write is reported by Flush.
 */
#include "hosts/window/run_recorder.h"

#include <cerrno>

namespace tw::hosts {

RunRecorder::~RunRecorder() {
  Close();
}

int RunRecorder::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return errno != 0 ? errno : EIO;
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
  if (file_ == nullptr) return;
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
  if (file_ == nullptr || bytes.empty()) return;
  // Boundary 12, device key and bytes 1Eh 9Eh give "at 12 key 1E 9E": the boundary in decimal,
  // each byte as two hex digits.
  std::fprintf(file_, "at %u %s", static_cast<unsigned>(boundary), device);
  for (const uint8_t byte : bytes) std::fprintf(file_, " %02X", static_cast<unsigned>(byte));
  std::fputc('\n', file_);
}

int RunRecorder::Flush() {
  if (file_ == nullptr) return 0;
  if (std::fflush(file_) == 0 && std::ferror(file_) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

void RunRecorder::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace tw::hosts
