// The host behind the headless runner: console lines and input bytes come from
// a replay script, and dumps and pictures are written at the boundaries it
// names. Frames are not paced.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "hosts/scripted/replay_script.h"
#include "platform/host.h"

namespace tw::hosts {

// A dump or picture could not be written: the replay cannot go on.
struct ReplayOutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedHost final : public platform::Host {
 public:
  // Writes the state dump at a boundary; returns 0 or an errno.
  using DumpWriter = std::function<int(const std::string& path, uint32_t boundary)>;

  ScriptedHost(ReplayScript script, DumpWriter write_dump);

  int ReadLine(std::string& line) override;
  void FrameBoundary() override;

  // The first line number not carried out, or 0 when every line was.
  int FirstUnusedLine() const;

 private:
  void Carry(const ScriptAction& action);

  ReplayScript script_;
  DumpWriter write_dump_;
  std::size_t next_line_ = 0;
  std::size_t next_action_ = 0;
  uint32_t boundary_ = 0;
};

}  // namespace tw::hosts
