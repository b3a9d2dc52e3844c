// SPDX-License-Identifier: MIT
// Where a recording may go. The recording file is created before the run
// reads anything, so it must not be one of the files the run reads: that
// file would be truncated into a recording before it is read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tw::hosts {

// The first of read_names that names the same file as record_path (the same
// device and inode, or the same path once resolved, whether or not it exists
// yet), or nothing.
std::optional<std::string> FileTheRecordingWouldOverwrite(
    const std::string& record_path, const std::vector<std::string>& read_names);

}  // namespace tw::hosts
