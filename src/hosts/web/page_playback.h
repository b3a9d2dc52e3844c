// "Open recording": a replay script played in the page, as the headless
// runner plays it: its argument and typed lines, its files found before the
// page's own, the key and pointer bytes at their boundaries, and Esc once
// every line is carried out. Dumps and pictures are the runner's business:
// the page writes none, but a capture's line still lasts until its last
// picture's boundary, so the run ends where the runner's does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/scripted/replay_script.h"

namespace tw::hosts {

class PagePlayback {
 public:
  explicit PagePlayback(ReplayScript script);
  ~PagePlayback();  // once begun, the script's files go with it
  // The run begins: the script's files are its files from now on.
  void Begin();
  PagePlayback(const PagePlayback&) = delete;
  PagePlayback& operator=(const PagePlayback&) = delete;

  std::vector<std::string> CommandLine() const;
  // The next typed line; once none is left, end of input (an empty line).
  std::string NextLine();

  // Hands over the bytes due at this boundary, in the order of their lines.
  // Returns true once every line has been carried out: Esc is due.
  template <typename Key, typename Mouse>
  bool HandOver(uint32_t boundary, Key&& key, Mouse&& mouse) {
    while (next_ < script_.actions.size() && script_.actions[next_].boundary == boundary) {
      const ScriptAction& action = script_.actions[next_++];
      for (const uint8_t byte : action.bytes) {
        if (action.kind == ScriptAction::Kind::kKey) key(byte);
        if (action.kind == ScriptAction::Kind::kMouse) mouse(byte);
      }
    }
    return next_ == script_.actions.size() && boundary >= last_capture_;
  }

 private:
  ReplayScript script_;
  std::size_t next_ = 0;
  std::size_t next_line_ = 0;
  uint64_t last_capture_ = 0;  // the boundary of the last picture any capture takes
  bool begun_ = false;
};

}  // namespace tw::hosts
