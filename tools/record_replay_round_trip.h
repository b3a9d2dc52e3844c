// SPDX-License-Identifier: MIT
// A live run recorded, then its recording replayed headless: key and pointer
// events go through the hosts' shared queues and are handed over as the window
// hands them over, with the run recorder writing the replay script; the
// script is then read as the runner reads it and played by the scripted host.
// Both runs must pass the same boundaries in the same state: the input's
// state (keys, cursor, buttons, mouse packets, settings, particle count) at
// every boundary with a digest of the whole state, and the whole state at the
// last boundary however the run ended. For the round-trip fuzz target and its
// unit test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/pc_key.h"
#include "hosts/common/picture_layout.h"
#include "hosts/common/pointer_packets.h"

namespace tw::tools {

// One event as a window gives it, between two boundaries.
struct LiveEvent {
  enum class Kind : uint8_t {
    kKeyDown,
    kKeyRepeat,
    kKeyUp,
    kFocusLost,
    kPointerMove,
    kPointerPress,
    kPointerRelease,
  };
  Kind kind = Kind::kKeyDown;
  hosts::PcKey key;        // the key events'
  hosts::PicturePixel at;  // the pointer events': the pixel under it, or the nearest
  bool on_picture = true;  // whether the pointer is over the picture
  hosts::PointerButton button = hosts::PointerButton::kLeft;
};

struct LiveRun {
  std::optional<std::string> argument;  // the program's argument (a background file's path)
  std::vector<std::string> typed_lines;
  // The events before each boundary; the window closes at the last one.
  std::vector<std::vector<LiveEvent>> frames;
};

struct RoundTrip {
  std::string broken;  // empty when the replay ended as the live run did, or what differed
  int live_status = 0;
  int replay_status = 0;
  uint32_t live_boundaries = 0;
  uint32_t replay_boundaries = 0;
  std::string script;  // the recording
};

// Records the run into the file at recording_path (replaced), then replays
// it. Resets the program's state before each run and after the last.
RoundTrip RecordAndReplay(const LiveRun& run, const std::string& recording_path);

}  // namespace tw::tools
