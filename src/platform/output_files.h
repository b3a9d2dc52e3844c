// The one file layer of the hosts and tools: whole files read at once, and
// whole files written all or nothing (recordings, state dumps, pictures,
// scenes, the window's saved files). The system itself writes nothing; these
// make sure that what it is asked to write never blocks on a FIFO nobody
// reads, never leaves a file half written and never renames anything over
// what is not a regular file.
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

// Reads a regular file of at most max_bytes into bytes, without blocking on a
// FIFO's open. Returns 0 or the errno: EISDIR for a folder, EINVAL for what is
// no regular file, EFBIG for a larger file; bytes is then empty.
int ReadWholeFile(const std::string& path, std::size_t max_bytes, std::vector<uint8_t>& bytes);

// Whether the two names are one file: the same device and inode (a hard
// link, a symbolic link, ./name and dir/../name alike), or, for what does not
// exist yet, the same path once resolved.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tw::platform
