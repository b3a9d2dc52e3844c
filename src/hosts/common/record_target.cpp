// SPDX-License-Identifier: MIT
#include "hosts/common/record_target.h"

#include "platform/output_files.h"

namespace tw::hosts {

// Checks the names in order and stops at the first match; an empty list gives nothing.
std::optional<std::string> FileTheRecordingWouldOverwrite(
    const std::string& record_path, const std::vector<std::string>& read_names) {
  for (const std::string& name : read_names) {
    if (platform::SameFile(record_path, name)) return name;
  }
  return std::nullopt;
}

}  // namespace tw::hosts
