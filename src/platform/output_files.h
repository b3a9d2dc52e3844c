// Files the hosts and tools write (recordings, state dumps, pictures). The
// system itself writes nothing; these only make sure that what it is asked to
// write never blocks on a FIFO nobody reads and never leaves a file half
// written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw::platform {

// Creates or truncates the file for writing and gives its descriptor, which
// then blocks as usual. A FIFO nobody reads fails at once with ENXIO instead
// of waiting for a reader. Returns 0 or the errno.
int OpenOutputFile(const std::string& path, int& descriptor);

// Makes bytes the whole content of the file at path, or leaves the file as it
// was: they go to a temporary file in the same folder, which replaces the
// file (through a link, the file it names, keeping its permissions) only once
// every byte is on disk. What exists and is no plain file (a device, a FIFO)
// is written in place. Returns 0 or the errno.
int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tw::platform
