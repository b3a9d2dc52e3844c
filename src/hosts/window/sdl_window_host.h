// SPDX-License-Identifier: MIT
// The desktop host: the display in an SDL window, console lines from the
// terminal, key and pointer events turned into keyboard scan codes and serial
// mouse packets, frames paced to the speed the window's keys choose, and,
// given the system's checkpoints, going back and forth through the run (F8,
// F9) and on from any earlier moment as a new branch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hosts/common/input_delivery.h"
#include "hosts/common/recording_hook.h"
#include "hosts/common/run_history.h"
#include "hosts/common/system_view.h"
#include "hosts/common/time_travel.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/animated_capture.h"
#include "hosts/window/window_frame.h"
#include "platform/host.h"

namespace tw::hosts {

class SdlWindowHost final : public platform::Host, private EventSink {
 public:
  // The display is first asked for when the run switches to graphics, so
  // what needs none (the help pages) works without one; from there
  // OnEnterGraphics throws WindowUnavailable when there is none.
  SdlWindowHost(const WindowSettings& settings, SystemView system);
  ~SdlWindowHost() override;

  // Every console line and input byte from now on is recorded there; the
  // speed is noted in comments: the one the graphics start at, and each
  // change.
  void RecordInto(RecordingHook* recorder) {
    recorder_ = recorder;
    input_.RecordInto(recorder);
  }
  // The run's history is kept, so F8 and F9 can go back and forth in it;
  // without it they do nothing.
  void TravelWith(SystemCheckpoints system) { travel_ = std::make_unique<TimeTravel>(system); }
  // What F10's captures are encoded with; without it F10 says there is none.
  void CaptureWith(CaptureEncoderMaker maker) { frame_.CaptureWith(std::move(maker)); }
  // The recording stopped during the run (the reason is already on standard
  // error): what was recorded would not replay this run.
  bool RecordingLost() const { return recording_failed_; }

  int ReadLine(std::string& line) override;
  void OnEnterGraphics() override;
  void OnLeaveGraphics() override;
  void FrameBoundary() override;

 private:
  void Key(const SDL_Event& event) override;
  void Pointer(PointerEvent event, std::optional<PicturePixel> under, PicturePixel nearest,
               PointerButton button) override;
  void FocusLost() override;
  void SpeedChanged(int frames_per_second) override;
  void TravelKey(bool back, bool down) override;
  // The boundary's bytes, from the person, or from the history: along the
  // kept future, or after the window showed moments of the past.
  void Deliver();
  void Live();
  void FlushRecording();

  SystemView system_;
  WindowFrame frame_;
  RecordingHook* recorder_ = nullptr;
  InputDelivery input_;
  std::unique_ptr<TimeTravel> travel_;
  bool acted_ = false;  // key or pointer input of the system's since the last boundary lived
  uint32_t boundary_ = 0;
  bool recording_failed_ = false;
  std::string speed_text_;
};

}  // namespace tw::hosts
