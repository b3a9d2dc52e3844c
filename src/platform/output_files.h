// SPDX-License-Identifier: MIT
// The files the hosts and tools write (whole files are read by
// platform/file_reading.h): whole files written all or nothing (state dumps,
// pictures, scenes, the window's saved files), and recordings, staged until
// put in place. The system itself writes nothing; these make sure that what
// it is asked to write never blocks on a FIFO nobody reads, never leaves a
// file half written and never renames anything over what is not a regular
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::platform {

// Creates or truncates the file for writing and gives its descriptor, which
// then blocks as usual. A FIFO nobody reads fails at once with ENXIO instead
// of waiting for a reader. Returns 0 or the errno.
int OpenOutputFile(const std::string& path, int& descriptor);

// What a write does with a file that is already there.
enum class ExistingFile {
  // Replaced whole: through a link, the file it names, keeping its
  // permissions. What is no regular file (a device, a FIFO, a socket) is
  // written in place, never renamed over.
  kReplaceInPlace,
  // Left alone: the write fails with EEXIST, whatever the name is.
  kNeverReplace,
};

// Makes bytes the whole content of the file at path, or leaves the file as it
// was: they go to a temporary file with a short name in the same folder
// (so any valid final name fits), which takes the final name only once every
// byte is on disk. Returns 0 or the errno.
int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes,
                   ExistingFile existing = ExistingFile::kReplaceInPlace);

// An output written over time (a recording) that takes the place of the file
// at its path only once it is put in place: until then, and for ever if the
// run it records never starts, what was there stays as it was.
class StagedOutput {
 public:
  StagedOutput() = default;
  ~StagedOutput();  // an output never put in place is removed
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Gives a descriptor to write to, which the caller then owns: a temporary
  // file with a short name beside the final one (through a link, beside the
  // file it names, with that file's permissions), or, for what exists and is
  // no regular file (a device, a FIFO), the output itself, in place, opened
  // as OpenOutputFile does. Returns 0 or the errno.
  int Open(const std::string& path, int& descriptor);

  // Makes what was written the file at the path. Returns 0 or the errno; a
  // second call does nothing.
  int PutInPlace();

 private:
  std::string final_path_;
  std::string temporary_path_;  // empty once in place, or when written in place
};

// Whether the two names are one file: the same device and inode (a hard
// link, a symbolic link, ./name and dir/../name alike), or, for what does not
// exist yet, the same path once resolved.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tw::platform
