// SPDX-License-Identifier: MIT
// The host behind the headless runner: console lines and input bytes come from
// a replay script, and dumps and pictures are written at the boundaries it
// names. Frames are not paced.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/pictures/gif_writer.h"
#include "hosts/scripted/replay_script.h"
#include "platform/host.h"

namespace tw::hosts {

// A dump or picture could not be written: the replay cannot go on.
struct ReplayOutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line asks for more than the runner gives: the replay cannot go on.
struct ReplayLineRefused : std::runtime_error {
  ReplayLineRefused(int line, const std::string& why)
      : std::runtime_error(why), line_number(line) {}
  int line_number;
};

class ScriptedHost final : public platform::Host {
 public:
  // Writes the state dump at a boundary; returns 0 or an errno.
  using DumpWriter = std::function<int(const std::string& path, uint32_t boundary)>;

  // The script's files are the run's until the host is gone.
  ScriptedHost(ReplayScript script, DumpWriter write_dump);
  ~ScriptedHost() override;
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  int ReadLine(std::string& line) override;
  void FrameBoundary() override;

  // The first line number not carried out, or 0 when every line was.
  int FirstUnusedLine() const;

  // Writes the animated pictures a run that has ended left unfinished, with
  // the pictures taken so far.
  void FinishCaptures();

 private:
  struct Capture {
    const ScriptAction* action = nullptr;
    GifWriter writer{320, 200};
    GifPace pace{1};
    uint32_t next_boundary = 0;
    std::size_t memory = 0;  // what the writer held after its last picture
  };

  void Carry(const ScriptAction& action);
  void TakePictures();
  void WriteCapture(const Capture& capture);

  ReplayScript script_;
  DumpWriter write_dump_;
  std::size_t next_line_ = 0;
  std::size_t next_action_ = 0;
  uint32_t boundary_ = 0;
  std::vector<Capture> captures_;    // in the order of their lines
  std::size_t captures_memory_ = 0;  // what they hold together
};

}  // namespace tw::hosts
