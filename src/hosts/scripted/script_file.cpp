// SPDX-License-Identifier: MIT
#include "hosts/scripted/script_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file_reading.h"

namespace tw::hosts {

namespace {

// Reads a whole replay script into a string, turning each way it can fail into a phrase for the
// runner's message.
constexpr std::size_t kMebibyte = std::size_t{1024} * 1024;

// A limit of whole mebibytes is told in MiB, another in bytes: 67108864 gives "64 MiB", 1500 gives
// "1500 bytes".
std::string TooLarge(std::size_t limit) {
  const std::string size = limit % kMebibyte == 0 ? std::to_string(limit / kMebibyte) + " MiB"
                                                  : std::to_string(limit) + " bytes";
  return "it is larger than " + size + ", the most a script may hold";
}

}  // namespace

std::string ReadScriptFile(const std::string& path, std::string& text, std::size_t limit) {
  // Cleared before the read, so a failure leaves the caller an empty text rather than an earlier
  // script.
  text.clear();
  std::vector<uint8_t> bytes;
  switch (const int error =
              platform::ReadWholeFile(path, limit, bytes, platform::Readable::kStreamsToo)) {
    case 0:
      text.assign(bytes.begin(), bytes.end());
      return {};
    case EISDIR:
      return "it is a directory";
    case EFBIG:
      return TooLarge(limit);
    default:
      return std::strerror(error);
  }
}

}  // namespace tw::hosts
