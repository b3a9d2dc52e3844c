// SPDX-License-Identifier: MIT
#include "hosts/scripted/run_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "hosts/common/shown_text.h"
#include "hosts/scripted/base64.h"
#include "hosts/scripted/script_file.h"
#include "platform/file_reading.h"
#include "platform/services.h"

namespace tw::hosts {

namespace {

// A carried file's line is a third longer than the file; the script as a
// whole must stay readable.
constexpr std::size_t kLargestCarriedFile = kLargestScriptBytes / 2;

// Lines wait in memory until a flush, or until this many bytes of them do;
// the buffer has room for a few lines more, so a frame's lines never make it
// grow.
constexpr std::size_t kPendingBytes = 48 * 1024;
constexpr std::size_t kPendingRoom = 64 * 1024;

// The whole regular file, at most `limit` bytes, as the run read it (a
// recording played provides its own files before the disk's); returns an
// empty string or why it cannot be had. Never waits: the file was just
// opened by the run.
std::string ReadCarriedFile(const std::string& name, std::size_t limit,
                            std::vector<uint8_t>& bytes) {
  if (const std::vector<uint8_t>* provided = platform::ProvidedBytes(name)) {
    if (provided->size() > limit) return "larger than a replay script can carry";
    bytes = *provided;
    return {};
  }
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

std::string SavedAtBoundaryLines(uint32_t boundary) {
  const std::string at = std::to_string(boundary);
  return "# saved at boundary " + at + "\nat " + at + " key\n";
}

namespace {

// Whether a line's first bytes are an 'at' line's, and of which boundary;
// the longest such start is "at 4294967295 ".
bool AtLineBoundary(std::string_view start, uint64_t& boundary) {
  if (!start.starts_with("at ")) return false;
  uint64_t value = 0;
  std::size_t k = 3;
  for (; k < start.size() && k < 14 && start[k] >= '0' && start[k] <= '9'; ++k) {
    value = value * 10 + static_cast<uint64_t>(start[k] - '0');
  }
  if (k == 3) return false;
  boundary = value;
  return true;
}

}  // namespace

std::size_t RecordedBefore(std::string_view script, uint32_t boundary) {
  std::size_t line = 0;
  while (line < script.size()) {
    std::size_t end = script.find('\n', line);
    end = end == std::string_view::npos ? script.size() : end + 1;
    uint64_t at = 0;
    if (AtLineBoundary(script.substr(line, end - line), at) && at >= boundary) return line;
    line = end;
  }
  return script.size();
}

RunRecorder::~RunRecorder() {
  // A run that never started leaves no recording: the staged file goes.
  if (!started_ && descriptor_ >= 0) {
    close(descriptor_);
    descriptor_ = -1;
  }
  Close();
}

int RunRecorder::Open(const std::string& path) {
  Close();
  lost_.clear();
  started_ = false;
  argument_.reset();
  files_.clear();
  if (const int error = output_.Open(path, descriptor_); error != 0) {
    descriptor_ = -1;
    return error;
  }
  written_ = 0;
  pending_.clear();
  pending_.reserve(kPendingRoom);
  pending_ += "# A Trickleworks run, recorded by the window.\n";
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
  // Written before the first boundary and so before any 'at' line.
  pending_ += "file ";
  pending_ += EncodeBase64(bytes);
  pending_ += ' ';
  pending_ += recorded;
  pending_ += '\n';
  LineAdded();
  if (pending_.capacity() > 2 * kPendingRoom) {
    std::string().swap(pending_);  // a large file's line: its room is not kept
    pending_.reserve(kPendingRoom);
  }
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
  boundaries_from_ = written_;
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
  pending_ += "# ";
  pending_ += text;
  pending_ += '\n';
  LineAdded();
}

void RunRecorder::CutBackTo(uint32_t boundary) {
  if (!Writing() || !started_) return;
  WritePending();
  if (!lost_.empty()) return;
  // The page's file system looks a descriptor up by the name it was opened
  // with, which a staged file put in place has lost: an fstat that fails is
  // no refusal, the reads below tell.
  if (struct stat info{}; fstat(descriptor_, &info) == 0 && !S_ISREG(info.st_mode)) {
    lost_ =
        "the run went back and on along a new branch, and what is no plain file cannot be "
        "cut back to it";
    return;
  }
  // The 'at' lines go up by boundary, so the first line whose next 'at'
  // line is at `boundary` or later is found by halving.
  uint64_t low = boundaries_from_;
  uint64_t high = written_;
  bool readable = true;
  while (low < high && readable) {
    const uint64_t middle = low + (high - low) / 2;
    uint64_t line = 0;
    uint64_t next = 0;
    readable = LineStartFrom(middle, line) && FirstBoundaryFrom(line, next);
    if (next >= boundary) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  uint64_t cut = 0;
  if (!readable || !LineStartFrom(low, cut)) {
    lost_ = "a new branch of the run could not be cut back in the recording: " +
            std::string(std::strerror(errno != 0 ? errno : EIO));
    return;
  }
  if (cut >= written_) return;
  if (ftruncate(descriptor_, static_cast<off_t>(cut)) != 0 ||
      lseek(descriptor_, static_cast<off_t>(cut), SEEK_SET) < 0) {
    lost_ = "a new branch of the run could not be cut back in the recording: " +
            std::string(std::strerror(errno));
    return;
  }
  written_ = cut;
}

// At most a block, of what is left of the file.
std::size_t RunRecorder::ReadSize(uint64_t left) const {
  return left < read_back_.size() ? static_cast<std::size_t>(left) : read_back_.size();
}

bool RunRecorder::LineStartFrom(uint64_t offset, uint64_t& line_start) {
  if (offset <= boundaries_from_) {
    line_start = boundaries_from_;
    return true;
  }
  // The line end before `offset` or after it, whichever comes first from offset - 1.
  uint64_t at = offset - 1;
  while (at < written_) {
    const ssize_t count =
        pread(descriptor_, read_back_.data(), ReadSize(written_ - at), static_cast<off_t>(at));
    if (count <= 0) {
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) errno = EIO;
      return false;
    }
    const char* begin = read_back_.data();
    const char* end = begin + count;
    const char* newline = std::find(begin, end, '\n');
    if (newline != end) {
      line_start = at + static_cast<uint64_t>(newline - begin) + 1;
      return true;
    }
    at += static_cast<uint64_t>(count);
  }
  line_start = written_;
  return true;
}

bool RunRecorder::FirstBoundaryFrom(uint64_t line_start, uint64_t& boundary) {
  boundary = UINT64_MAX;
  while (line_start < written_) {
    // A line's first bytes say whether it is an 'at' line and of which
    // boundary; the longest such start is "at 4294967295 ".
    const ssize_t count = pread(descriptor_, read_back_.data(), ReadSize(written_ - line_start),
                                static_cast<off_t>(line_start));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    if (AtLineBoundary({read_back_.data(), static_cast<std::size_t>(count)}, boundary)) {
      return true;
    }
    uint64_t next = 0;
    if (!LineStartFrom(line_start + 1, next)) return false;
    line_start = next;
  }
  return true;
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
  pending_ += keyword;
  if (!text.empty()) {
    pending_ += ' ';
    pending_ += text;
  }
  pending_ += '\n';
  LineAdded();
}

void RunRecorder::Bytes(uint32_t boundary, const char* device, std::span<const uint8_t> bytes) {
  if (!Writing() || bytes.empty()) return;
  char text[32];
  std::snprintf(text, sizeof text, "at %u %s", static_cast<unsigned>(boundary), device);
  pending_ += text;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const uint8_t byte : bytes) {
    pending_ += ' ';
    pending_ += kHex[byte >> 4];
    pending_ += kHex[byte & 0xF];
  }
  pending_ += '\n';
  LineAdded();
}

void RunRecorder::LineAdded() {
  if (pending_.size() >= kPendingBytes) WritePending();
}

void RunRecorder::WritePending() {
  std::size_t done = 0;
  int error = 0;
  while (done < pending_.size()) {
    const ssize_t count = write(descriptor_, pending_.data() + done, pending_.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      error = count < 0 ? errno : ENOSPC;
      break;
    }
  }
  if (error != 0) {
    // Only whole lines stay: a line cut inside (a key's hex byte, say)
    // would replay as something else. What is no plain file cannot be cut
    // back, and the runner refuses a last line without its line end.
    const std::size_t line_end = done == 0 ? std::string::npos : pending_.rfind('\n', done - 1);
    const std::size_t whole = line_end == std::string::npos ? 0 : line_end + 1;
    lost_ = std::strerror(error);
    if (whole < done && ftruncate(descriptor_, static_cast<off_t>(written_ + whole)) != 0) {
      lost_ += "; its last line is cut";
    }
  }
  written_ += done;
  pending_.clear();
}

std::string RunRecorder::Flush() {
  if (Writing()) WritePending();
  return lost_;
}

std::string RunRecorder::Close() {
  if (descriptor_ < 0) return lost_;
  Start();  // a run that ended before its loop is recorded too
  Flush();
  if (close(descriptor_) != 0 && lost_.empty()) lost_ = std::strerror(errno != 0 ? errno : EIO);
  descriptor_ = -1;
  return lost_;
}

}  // namespace tw::hosts
