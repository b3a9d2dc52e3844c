// SPDX-License-Identifier: MIT
// Records a run as a replay script: the argument, the console lines read, the
// files the run read (as file lines, under their base names, so the script
// replays in any folder), and every byte handed to the keyboard and mouse
// handlers with its boundary. Written out at every boundary, so a run that
// ends badly keeps what was recorded up to its last frame, and only in whole
// lines: a write that fails (a full disk) leaves the file cut back to its
// last whole line. The recording
// takes the place of the file at its path once the run reaches its first
// boundary (or ends): a run that never starts leaves that file as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/recording_hook.h"
#include "platform/output_files.h"

namespace tw::hosts {

// Whether an arg or type line can carry the text exactly: a line feed would
// end the line, a carriage return at the end would be taken for part of the
// line end, and no script line may hold a NUL byte.
bool ScriptLineCanHold(std::string_view text);

// The lines that end a recording saved while its run stands at this boundary:
// a comment saying so, and an `at` line without bytes, so that the replay
// runs as long as the run had run (to that boundary, Esc there) however long
// ago its last input came.
std::string SavedAtBoundaryLines(uint32_t boundary);
// How much of a recording comes before its first `at` line at `boundary` or
// later: what of it a run shown at that boundary, with a kept future after
// it (gone back in time), has lived so far.
std::size_t RecordedBefore(std::string_view script, uint32_t boundary);

class RunRecorder final : public RecordingHook {
 public:
  RunRecorder() = default;
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Starts the recording beside the file, or in place for what is no plain
  // file, without waiting for a reader of a FIFO (ENXIO when there is none);
  // returns 0 or the errno.
  int Open(const std::string& path);
  bool is_open() const { return descriptor_ >= 0; }

  // The text must be one a script line can hold; other text stops the
  // recording, since its replay would differ.
  void Argument(std::string_view text);
  void TypedLine(std::string_view text) override;
  // The run opened this file for reading: it is carried in the script. A
  // file read after the run's first boundary cannot be, and stops the
  // recording.
  void FileRead(const std::string& name);
  void KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes) override;
  void MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes) override;
  // A comment line for the reader ("# " and the text), which a replay
  // ignores: what the host did that the system never saw (the speed). A
  // text a line cannot hold is left out.
  void Comment(std::string_view text) override;
  // Cuts the file back to the first line of `boundary` or later (its 'at'
  // lines and the comments before them), read back from the file itself, so
  // nothing grows with the run; what is no plain file cannot be cut back,
  // and the recording is then lost.
  void CutBackTo(uint32_t boundary) override;
  // Pushes what was recorded out to the file. Returns an empty string, or why
  // the recording is lost; once lost it stays lost.
  std::string Flush() override;
  // Flushes and closes; returns as Flush does.
  std::string Close();

 private:
  struct ReadFile {
    std::string name;      // as the run asked for it
    std::string recorded;  // its base name
  };

  // At the first boundary: the argument and the files, then in place.
  void Start();
  void Text(std::string_view keyword, std::string_view text);
  void Bytes(uint32_t boundary, const char* device, std::span<const uint8_t> bytes);
  // After each whole line: writes the lines out once enough wait.
  void LineAdded();
  // Writes the waiting lines; a failure cuts the file back to a line end.
  void WritePending();
  bool Writing() const { return descriptor_ >= 0 && lost_.empty(); }
  // For the cut back: where the first line at or after `offset` starts, and
  // the boundary of the first 'at' line from a line start on (none: past
  // every boundary). False when the file cannot be read back.
  bool LineStartFrom(uint64_t offset, uint64_t& line_start);
  bool FirstBoundaryFrom(uint64_t line_start, uint64_t& boundary);
  std::size_t ReadSize(uint64_t left) const;

  int descriptor_ = -1;
  std::string pending_;           // whole lines not yet written
  uint64_t written_ = 0;          // bytes written, all in whole lines
  uint64_t boundaries_from_ = 0;  // where the lines of the boundaries begin
  platform::StagedOutput output_;
  bool started_ = false;
  std::optional<std::string> argument_;
  std::vector<ReadFile> files_;
  std::string lost_;  // why the recording is lost, or empty
  std::array<char, 4096> read_back_{};
};

}  // namespace tw::hosts
