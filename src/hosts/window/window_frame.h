// SPDX-License-Identifier: MIT
// The window around the picture, as every windowed host has it: opening and
// closing with the graphics, showing the frame buffer paced to the chosen
// speed, the host keys (F11 fullscreen, F12 a screenshot, F2 the scene, F1 the
// help, F3 the status line, F4 the marker's ring, F5 and F6 slower and
// faster, F7 held unpaced, F8 and F9 back and forward in the run (for the
// host), F10 a capture on and off; never seen by the system), the status display over the picture,
// the title with its notices, and the ways to end the run (closing the window, Ctrl+C). What the
// events mean to the system is the host's: it gets them through an EventSink.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hosts/common/frame_pacer.h"
#include "hosts/common/pointer_packets.h"
#include "hosts/common/quit_key.h"
#include "hosts/common/speed_choice.h"
#include "hosts/common/system_view.h"
#include "hosts/common/title_cache.h"
#include "hosts/common/window_settings.h"
#include "hosts/pictures/animated_capture.h"
#include "hosts/pictures/saved_files.h"
#include "hosts/window/help_overlay.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/status_display.h"
#include "platform/picture_size.h"

union SDL_Event;

namespace tw::hosts {

// The events of the keyboard and pointer that are the system's.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Key(const SDL_Event& event) = 0;
  // The pointer over the window: the picture pixel under it, if any, and the
  // nearest pixel of the picture.
  virtual void Pointer(PointerEvent event, std::optional<PicturePixel> under, PicturePixel nearest,
                       PointerButton button) = 0;
  virtual void FocusLost() = 0;
  // The pace changed by a host key; the system never sees it.
  virtual void SpeedChanged(int frames_per_second) = 0;
  // A file was dropped on the window (its path as the desktop gives it).
  virtual void FileDropped(const std::string& path) = 0;
  // F8 (back: going back while held) or F9 (forward along the kept
  // future), down or up; the system never sees them.
  virtual void TravelKey(bool back, bool down) = 0;
};

class WindowFrame {
 public:
  WindowFrame(const WindowSettings& settings, SystemView system);
  ~WindowFrame();

  // Throws WindowUnavailable when there is no display.
  void Open();
  void Close();
  bool is_open() const { return window_ != nullptr; }

  // Shows the last frame and sleeps to the frame rate.
  void ShowAndPace();
  // Shows the frame buffer at a pace of its own, whatever the speed: a
  // moment of the run's past, shown while the person looks or goes back.
  void ShowPast();
  // What the host did, for a few seconds over the picture and in the title.
  void Notice(const std::string& text);
  // Takes the window's events; the system's go to sink, if there is one.
  void PollEvents(EventSink* sink);
  // frames_back: how far back in the run the picture is, which the title
  // says too (0: the present).
  void UpdateTitle(uint32_t frames_back = 0);
  // The status display follows the system's flags and the speed, and how
  // far back in the run the picture is.
  void UpdateStatus(uint32_t frames_back = 0);

  // What F10's captures are encoded with; without it F10 says there is none.
  void CaptureWith(CaptureEncoderMaker maker) { capture_ = AnimatedCapture(std::move(maker)); }
  // Frames a second now, 0 unpaced.
  int frames_per_second() const { return pacer_.frames_per_second(); }

  // Closing the window or Ctrl+C asked for the end of the run.
  QuitKey& quit() { return quit_; }

 private:
  void HandleKey(const SDL_Event& event, EventSink* sink);
  void HandleHostKey(int scancode, EventSink* sink);
  void ToggleCapture();
  void CaptureFrame();
  void EndCapture(const std::string& why);
  // The pace changed by a host key: the pacer, the notice and the sink follow.
  void ApplySpeed(EventSink* sink);
  void SaveTheScene();
  void Announce(const char* what, const SavedFile& saved);
  void ToggleHelp();
  void ReportUnusableFont();
  void HandlePointer(const SDL_Event& event, EventSink* sink);
  void HandleWindowEvent(const SDL_Event& event, EventSink* sink);

  WindowSettings settings_;
  SystemView system_;
  std::optional<VideoSystem> video_;
  std::unique_ptr<PictureWindow> window_;
  std::unique_ptr<HelpOverlay> help_;  // made at the first F1
  bool help_shown_ = false;
  bool help_without_font_ = false;  // F1 asked for it, but no font could be had
  bool pointer_seen_ = false;
  FramePacer pacer_;
  SpeedChoice speed_;
  StatusDisplay status_;
  AnimatedCapture capture_{CaptureEncoderMaker()};
  bool decorated_ = false;  // the window has the status display's source
  QuitKey quit_;
  TitleCache title_{512};  // room for a notice with a long file name
  static constexpr std::chrono::seconds kNoticeTime{4};
  std::string notice_;  // what the title says after the system's part
  std::chrono::steady_clock::time_point notice_until_{};
  std::array<uint8_t, kScreenBytes> scene_{};
};

}  // namespace tw::hosts
