// SPDX-License-Identifier: MIT
// What differs between the hosts (the window, the scripted runner, the web
// page): where console lines come from, what the display looks like, and what
// happens at a frame boundary. Everything they share (files, the console's
// output, interrupts, video memory) lives in the platform services and is not
// virtual.
#pragma once

#include <string>

namespace tw::platform {

class Host {
 public:
  virtual ~Host() = default;

  // One console line without its line end. Returns 0, or the errno of a
  // failed read; end of input reads as an empty line and is no failure.
  virtual int ReadLine(std::string& line) = 0;

  // The display switches mode. The frame buffer has already been cleared.
  virtual void OnEnterGraphics() {}
  virtual void OnLeaveGraphics() {}

  // The moment between two frames: the host delivers the input due now, shows
  // the picture and paces time.
  virtual void FrameBoundary() {}

  // The keyboard handler is being removed: input typed on the console during
  // the run must not reach it later.
  virtual void DiscardTypedInput();
};

// The host the services forward to; a host that reads no console input and
// does nothing at boundaries is active until one is set.
Host& ActiveHost();
void SetActiveHost(Host* host);

}  // namespace tw::platform
