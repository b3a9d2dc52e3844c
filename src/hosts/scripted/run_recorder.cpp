// SPDX-License-Identifier: MIT
#include "hosts/scripted/run_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/common/shown_text.h"
#include "hosts/scripted/base64.h"
#include "hosts/scripted/script_file.h"
#include "platform/file_reading.h"

namespace tw::hosts {

namespace {

// A carried file's line is a third longer than the file; the script as a
// whole must stay readable.
constexpr std::size_t kLargestCarriedFile = kLargestScriptBytes / 2;

// The whole regular file, at most `limit` bytes; returns an empty string or
// why it cannot be had. Never waits: the file was just opened by the run.
std::string ReadCarriedFile(const std::string& name, std::size_t limit,
                            std::vector<uint8_t>& bytes) {
  switch (const int error = platform::ReadWholeFile(name, limit, bytes)) {
    case 0:
      return {};
    case EINVAL:
      return "not a regular file";
    case EFBIG:
      return "larger than a replay script can carry";
    default:
      return std::strerror(error);
  }
}

std::string BaseName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool ScriptLineCanHold(std::string_view text) {
  return text.find('\n') == std::string_view::npos && text.find('\0') == std::string_view::npos &&
         (text.empty() || text.back() != '\r');
}

RunRecorder::~RunRecorder() {
  // A run that never started leaves no recording: the staged file goes.
  if (!started_ && file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  Close();
}

int RunRecorder::Open(const std::string& path) {
  Close();
  lost_.clear();
  started_ = false;
  argument_.reset();
  files_.clear();
  int descriptor = -1;
  if (const int error = output_.Open(path, descriptor); error != 0) return error;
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
  if (!Writing()) return;
  if (!ScriptLineCanHold(text)) {
    Text("arg", text);  // refused there, with its reason
    return;
  }
  argument_ = std::string(text);
}

void RunRecorder::FileRead(const std::string& name) {
  if (!Writing()) return;
  if (started_) {
    lost_ = "the run read " + ShownText(name) +
            " after its first frame, which a replay script cannot carry";
    return;
  }
  for (const ReadFile& file : files_) {
    if (file.name == name) return;
  }
  const std::string recorded = BaseName(name);
  for (const ReadFile& file : files_) {
    if (file.recorded == recorded) {
      lost_ = "the run read two files named " + ShownText(recorded) +
              ", which a replay script cannot tell apart";
      return;
    }
  }
  if (!ScriptLineCanHold(recorded)) {
    lost_ =
        "the name of " + ShownText(name) + " holds a line end, which a replay script cannot hold";
    return;
  }
  std::vector<uint8_t> bytes;
  if (const std::string why = ReadCarriedFile(name, kLargestCarriedFile, bytes); !why.empty()) {
    lost_ = "cannot carry " + ShownText(name) + ", which the run read: " + why;
    return;
  }
  files_.push_back({name, recorded});
  // Written at once, before the first boundary and so before any 'at' line.
  const std::string line = "file " + EncodeBase64(bytes) + " " + recorded + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
}

void RunRecorder::Start() {
  if (started_) return;
  started_ = true;
  if (!Writing()) return;
  if (argument_) {
    // An argument that names a file the run read names it as carried.
    std::string shown = *argument_;
    for (const ReadFile& file : files_) {
      if (file.name == *argument_) shown = file.recorded;
    }
    Text("arg", shown);
  }
  if (!Flush().empty()) return;
  if (const int error = output_.PutInPlace(); error != 0) lost_ = std::strerror(error);
}

void RunRecorder::TypedLine(std::string_view text) {
  Text("type", text);
}

void RunRecorder::KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes) {
  Start();
  Bytes(boundary, "key", bytes);
}

void RunRecorder::MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes) {
  Start();
  Bytes(boundary, "mouse", bytes);
}

void RunRecorder::Comment(std::string_view text) {
  if (!Writing() || !ScriptLineCanHold(text)) return;
  std::fputs("# ", file_);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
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
  Start();  // a run that ended before its loop is recorded too
  Flush();
  if (std::fclose(file_) != 0 && lost_.empty()) lost_ = std::strerror(errno != 0 ? errno : EIO);
  file_ = nullptr;
  return lost_;
}

}  // namespace tw::hosts
