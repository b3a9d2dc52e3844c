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
#include <vector>

#include "hosts/common/input_delivery.h"
#include "hosts/common/recording_hook.h"
#include "hosts/common/run_history.h"
#include "hosts/common/system_view.h"
#include "hosts/common/time_travel.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/animated_capture.h"
#include "hosts/pictures/picture_import.h"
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

  // A file dropped on the window ends the run as closing it does and asks
  // for a run on it: a .raw as it is, any other picture imported with these
  // choices into the folder (DroppedRun). Without this, drops are ignored.
  void TakeDroppedFiles(std::string import_folder, const ImportChoices& choices) {
    import_folder_ = std::move(import_folder);
    import_choices_ = choices;
    takes_drops_ = true;
  }
  // After the run: the file dropped, and the run it asked for.
  struct Drop {
    std::string path;                 // as dropped
    std::string argument;             // the next run's argument
    std::vector<std::string> report;  // the import's lines; none for a .raw
  };
  const std::optional<Drop>& drop() const { return drop_; }
  // This line answers the run's first console read (for a run started by a
  // drop: the particle count the run before was given), shown on the
  // terminal as if typed and recorded as typed.
  void TypeFirstLine(std::string line) { first_line_to_type_ = std::move(line); }
  // The first line the run read, typed or given.
  const std::optional<std::string>& first_line_read() const { return first_line_read_; }
  // A notice in the title for the first seconds of the run.
  void Notice(std::string text) { frame_.Notice(std::move(text)); }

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
  void FileDropped(const std::string& path) override;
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
  bool takes_drops_ = false;
  std::string import_folder_;
  ImportChoices import_choices_;
  std::optional<Drop> drop_;
  std::optional<std::string> first_line_to_type_;
  std::optional<std::string> first_line_read_;
};

}  // namespace tw::hosts
