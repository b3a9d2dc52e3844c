// SPDX-License-Identifier: MIT
// The web page's host: the display on the page's canvas, console lines from
// the page's input line, key and pointer events turned into keyboard scan
// codes and serial-mouse packets, frames paced to a steady rate or unpaced.
// The program's blocking shape stays: where it waits (a console read, a paced
// frame, a held picture) the host gives the browser its turn and resumes
// when the page's events have come in (Emscripten's Asyncify).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/frame_pacer.h"
#include "hosts/common/input_delivery.h"
#include "hosts/common/quit_key.h"
#include "hosts/common/recording_hook.h"
#include "hosts/common/screenshot.h"
#include "hosts/common/speed_choice.h"
#include "hosts/common/status_texts.h"
#include "hosts/common/system_view.h"
#include "hosts/common/time_travel.h"
#include "hosts/common/title_cache.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/picture_import.h"
#include "hosts/web/canvas_picture.h"
#include "hosts/web/page_picture.h"
#include "hosts/web/page_pointer.h"
#include "hosts/web/played_input.h"
#include "hosts/web/wasm_contract.h"
#include "platform/host.h"

namespace tw::hosts {

struct WebSettings {
  int frames_per_second = kOriginalFrameRate;  // 0: unpaced
  uint32_t hold_boundary = 0;                  // 0: never hold
};

class WebHost final : public platform::Host {
 public:
  // import_choices: how the page's pictures become scenes, as
  // trickleworks-scene import makes them.
  WebHost(const WebSettings& settings, SystemView system, ImportChoices import_choices);

  int ReadLine(std::string& line) override;
  void OnEnterGraphics() override;
  void OnLeaveGraphics() override;
  void FrameBoundary() override;
  void DiscardTypedInput() override;

  // A run with this command line begins: the page hears of it and may type
  // its first answers.
  void BeginRun(const std::vector<std::string>& args);
  // A run has ended with this status: the page hears of it, and the next
  // command line comes from the page (its first argument, or none).
  std::vector<std::string> NextCommandLine(int status);

  // The page's events, handled between frames. Key says whether the key is
  // one of the system's (it has a set-1 code), one of the host's own (F5, F6
  // and F7, the speed, F8 and F9, going back and forth, which the system
  // never sees) or neither.
  using KeyKind = contract::KeyResult;
  KeyKind Key(std::string_view code, bool down, bool repeat);
  void FocusLost();
  // The page's speed buttons: one rung slower (direction < 0) or faster.
  void StepSpeed(int direction);
  // Frames a second now, 0 unpaced.
  int frames_per_second() const { return pacer_.frames_per_second(); }
  // The run's history is kept, so the page's timeline, Back and Forward (and
  // F8 and F9) go back and forth in the runs the person plays; without it
  // they do nothing.
  void TravelWith(SystemCheckpoints system) { travel_ = std::make_unique<TimeTravel>(system); }
  // Back held (down) or let go, or Forward pressed, as F8 and F9.
  void Travel(bool back, bool down);
  // The timeline's slider: the moment to show, taken at the next boundary.
  void GoTo(uint32_t boundary);
  // A recording played: the page's Take over, from the moment shown on the
  // person plays (a new branch there; the recording's future is dropped).
  void TakeOver();
  void Pointer(PagePointer::Event event, int x, int y, int button);
  void TypedLine(std::string_view line);
  // Ends the run as Esc does (a held picture lets go); the next run starts
  // with this command line.
  void Restart(std::vector<std::string> args);

  // The boundary the run stands at (the picture the page shows), 0 outside
  // a run's frames.
  uint32_t run_boundary() const { return graphics_ ? boundary_ : 0; }
  // Every line read and byte delivered from now on goes into the recorder.
  void RecordInto(RecordingHook* recorder) {
    recorder_ = recorder;
    input_.RecordInto(recorder);
  }
  // The run's input comes from there, not from the page (null: the page),
  // with the timeline, until the page takes it over.
  void PlayFrom(PlayedInput* playback) { playback_ = playback; }
  // What the page saves and converts, each kept until the next call of its
  // kind. The scene as a background image file (as F2 saves it), empty
  // outside a run's frames; the picture as the window shows it, four times
  // over (as F12 saves it); a picture of RGBA pixels made into a background
  // image file.
  const std::vector<uint8_t>& SaveScene();
  const RgbPicture& TakeScreenshot(Aspect aspect);
  const ImportResult& ImportRgbaPicture(const uint8_t* rgba, int width, int height);
  const std::vector<uint8_t>& ImportedSceneFile() const { return imported_.scene_file; }
  // The last import in the words trickleworks-scene uses.
  const std::string& ImportedReport() const { return imported_.report; }

 private:
  using Clock = FramePacer::Clock;

  std::string TakeTypedLine();
  void WaitForNextFrame();
  void HoldPicture();
  void Present(bool held);
  void DeliverInput();
  bool Travelling() const { return travel_ != nullptr; }
  bool Replaying() const {
    return playback_ != nullptr && travel_ != nullptr && travel_->replaying();
  }
  void TravelAndDeliver();
  const DeliveredBytes& DeliverPlayed();
  // A recording played: the person's input reaches nothing, and a notice
  // says how to play from there; P pauses and plays it on.
  void IgnoredWhileReplaying();
  void PauseReplay(bool paused);
  void ReportReplay();
  void LiveAndDeliver();
  void ShowPast();
  void ReportTimeline();
  void UpdateTitle();
  void ReportStatus();
  void ApplySpeed();

  WebSettings settings_;
  SystemView system_;
  ImportChoices import_choices_;
  std::array<uint8_t, kScreenBytes> scene_pixels_{};
  std::vector<uint8_t> saved_scene_;
  RgbPicture screenshot_;
  PagePicture imported_;
  SpeedChoice speed_;
  FramePacer pacer_;
  StatusTexts status_{nullptr};  // the page lists its keys beside the picture
  InputDelivery input_;
  PagePointer pointer_{input_.pointer()};
  std::deque<std::string> typed_;
  std::optional<std::vector<std::string>> next_command_line_;
  uint32_t boundary_ = 0;
  bool graphics_ = false;
  QuitKey quit_;
  Clock::time_point last_yield_{};
  // Unpaced: boundaries until the clock is looked at again, and how many
  // boundaries apart it is looked at this turn.
  uint32_t frames_to_clock_check_ = 1;
  uint32_t frames_per_check_ = 1;
  uint32_t frames_this_turn_ = 0;
  TitleCache title_{128};
  std::string speed_text_;
  CanvasPicture picture_;
  bool whole_picture_due_ = true;
  RecordingHook* recorder_ = nullptr;
  PlayedInput* playback_ = nullptr;
  std::unique_ptr<TimeTravel> travel_;
  // The person gave the system key or pointer input since the last boundary.
  bool acted_ = false;
  std::optional<uint32_t> go_to_;
  // A tap of Back goes back a frame: a release that comes before any
  // boundary saw the press waits for the next one.
  bool back_press_unseen_ = false;
  bool back_release_due_ = false;
  // The timeline as the page last heard of it: oldest, end, position,
  // newest.
  std::array<uint32_t, 4> timeline_shown_{};
  // The replay's state as the page last heard of it (-1: not yet).
  int replay_shown_ = -1;
  std::string time_back_text_;
};

}  // namespace tw::hosts
