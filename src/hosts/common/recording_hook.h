// SPDX-License-Identifier: MIT
// Where a host hands what the system received, so the run can be written as a
// replay script: the console lines read and the bytes handed to the keyboard
// and mouse handlers at each boundary, and notes of what the host alone did.
// The scripted host's run recorder is one; a host knows only this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw::hosts {

class RecordingHook {
 public:
  virtual ~RecordingHook() = default;

  virtual void TypedLine(std::string_view text) = 0;
  virtual void KeyBytes(uint32_t boundary, std::span<const uint8_t> bytes) = 0;
  virtual void MouseBytes(uint32_t boundary, std::span<const uint8_t> bytes) = 0;
  // A note for the reader that a replay ignores: what the host did that the
  // system never saw (the speed).
  virtual void Comment(std::string_view text) = 0;
  // The run went back and goes on from `boundary` along new bytes: what was
  // recorded for it and every later boundary is dropped, so the recording
  // holds only the branch kept. A recording that cannot be cut back is lost.
  virtual void CutBackTo(uint32_t boundary) = 0;
  // Pushes what was recorded out. Returns an empty string, or why the
  // recording is lost; once lost it stays lost.
  virtual std::string Flush() = 0;
};

}  // namespace tw::hosts
