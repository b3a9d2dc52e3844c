// SPDX-License-Identifier: MIT
// Every exit status the programs use, so the system, the hosts and the tools
// agree on them. The system's own are 0, 1, 100, 203 and the host's errno
// values; the hosts' start at 250, above anything the system ends with:
// a script refused or over a budget (250), an output that failed (251), no
// window (252), a recording that cannot be made (253), out of memory in a
// host (254).
#pragma once

namespace tw {

inline constexpr int kStatusDone = 0;
inline constexpr int kStatusHelpShown = 1;
inline constexpr int kStatusShortRead = 100;
inline constexpr int kStatusOutOfMemory = 203;
inline constexpr int kStatusBadScript = 250;
inline constexpr int kStatusOutputFailed = 251;
inline constexpr int kStatusNoWindow = 252;
inline constexpr int kStatusCannotRecord = 253;
inline constexpr int kStatusHostOutOfMemory = 254;  // a host's allocation failed mid-run

}  // namespace tw
