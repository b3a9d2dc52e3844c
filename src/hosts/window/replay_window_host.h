// SPDX-License-Identifier: MIT
// A replay shown in a window: the scripted host gives the console lines and
// the input, the window frame shows the picture, paced like a live run. The
// window's own keys still work (the status line, the speeds, the captures
// among them); its keyboard and pointer never reach the
// system, and closing it ends the run as Esc does.
#pragma once

#include <string>
#include <utility>

#include "hosts/common/system_view.h"
#include "hosts/common/window_settings.h"
#include "hosts/window/window_frame.h"
#include "platform/host.h"

namespace tw::hosts {

class ReplayWindowHost final : public platform::Host {
 public:
  // script must outlive the host. OnEnterGraphics throws WindowUnavailable
  // when there is no display.
  ReplayWindowHost(platform::Host& script, const WindowSettings& settings, SystemView system);
  ~ReplayWindowHost() override;

  int ReadLine(std::string& line) override;
  void OnEnterGraphics() override;
  void OnLeaveGraphics() override;
  void FrameBoundary() override;

  void CaptureWith(CaptureEncoderMaker maker) { frame_.CaptureWith(std::move(maker)); }

 private:
  platform::Host& script_;
  WindowFrame frame_;
};

}  // namespace tw::hosts
