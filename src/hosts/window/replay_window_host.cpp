// SPDX-License-Identifier: MIT
#include "hosts/window/replay_window_host.h"

#include <utility>

namespace tw::hosts {

ReplayWindowHost::ReplayWindowHost(platform::Host& script, const WindowSettings& settings,
                                   SystemView system)
    : script_(script), frame_(settings, std::move(system)) {}

ReplayWindowHost::~ReplayWindowHost() {
  if (frame_.is_open()) OnLeaveGraphics();
}

int ReplayWindowHost::ReadLine(std::string& line) {
  return script_.ReadLine(line);
}

void ReplayWindowHost::OnEnterGraphics() {
  script_.OnEnterGraphics();
  frame_.Open();
}

void ReplayWindowHost::OnLeaveGraphics() {
  // A second call stops here, so script_ is told of the end once for an opened window, even when
  // the destructor runs after an explicit leave.
  if (!frame_.is_open()) return;
  frame_.Close();
  script_.OnLeaveGraphics();
}

void ReplayWindowHost::FrameBoundary() {
  frame_.ShowAndPace();
  // No sink: keys and pointer events the frame does not use itself are dropped, while a quit
  // request is kept for Raise below.
  frame_.PollEvents(nullptr);
  script_.FrameBoundary();
  frame_.quit().Raise();
  frame_.UpdateTitle();
  frame_.UpdateStatus();
}

}  // namespace tw::hosts
