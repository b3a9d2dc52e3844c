// An output written over time (a recording) that takes the place of the file
// at its path only once it is put in place: until then, and for ever if the
// run it records never starts, what was there stays as it was.
#pragma once

#include <string>

namespace tw::platform {

class StagedOutput {
 public:
  StagedOutput() = default;
  ~StagedOutput();  // an output never put in place is removed
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Gives a descriptor to write to, which the caller then owns: a temporary
  // file beside the final one (through a link, beside the file it names,
  // with that file's permissions), or, for what exists and is no plain file
  // (a device, a FIFO), the output itself, in place; a FIFO nobody reads
  // fails at once with ENXIO. Returns 0 or the errno.
  int Open(const std::string& path, int& descriptor);

  // Makes what was written the file at the path. Returns 0 or the errno; a
  // second call does nothing.
  int PutInPlace();

 private:
  std::string final_path_;
  std::string temporary_path_;  // empty once in place, or when written in place
};

}  // namespace tw::platform
