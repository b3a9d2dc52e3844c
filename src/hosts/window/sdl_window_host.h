// The desktop host: the display in an SDL window, console lines from the
// terminal, key and pointer events turned into keyboard scan codes and serial
// mouse packets, frames paced to a steady rate. With a scripted host behind
// it, it shows a replay instead: the script gives the console lines and the
// input, the window only shows the picture (and may still be closed).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "hosts/window/frame_pacer.h"
#include "hosts/window/help_overlay.h"
#include "hosts/window/key_byte_queue.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/pointer_packets.h"
#include "hosts/window/run_recorder.h"
#include "hosts/window/saved_files.h"
#include "hosts/window/system_view.h"
#include "hosts/window/window_settings.h"
#include "platform/host.h"
#include "platform/picture_size.h"

union SDL_Event;

namespace tw::hosts {

class SdlWindowHost final : public platform::Host {
 public:
  // scripted, if given, supplies console lines and input and must outlive
  // the host. The display is first asked for when the run switches to
  // graphics, so what needs none (the help pages) works without one; from
  // there OnEnterGraphics throws WindowUnavailable when there is none.
  SdlWindowHost(const WindowSettings& settings, SystemView system,
                platform::Host* scripted = nullptr);
  ~SdlWindowHost() override;

  // Every console line and input byte from now on is recorded there.
  void RecordInto(RunRecorder* recorder) { recorder_ = recorder; }
  // The recording stopped during the run (the reason is already on standard
  // error): what was recorded would not replay this run.
  bool RecordingLost() const { return recording_failed_; }

  int ReadLine(std::string& line) override;
  void OnEnterGraphics() override;
  void OnLeaveGraphics() override;
  void FrameBoundary() override;

 private:
  void PollEvents();
  void HandleKey(const SDL_Event& event);
  // F11 fullscreen, F12 a screenshot, F2 the scene, F1 the help: never seen by
  // the system.
  void HandleHostKey(int scancode);
  void SaveTheScene();
  void Announce(const char* what, const SavedFile& saved);
  void ToggleHelp();
  void ReportUnusableFont();
  void HandlePointer(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void DeliverInput();
  void DeliverLiveInput();
  void UpdateTitle();
  void FlushRecording();

  WindowSettings settings_;
  SystemView system_;
  platform::Host* scripted_;
  RunRecorder* recorder_ = nullptr;
  std::optional<VideoSystem> video_;
  std::unique_ptr<PictureWindow> window_;
  std::unique_ptr<HelpOverlay> help_;  // made at the first F1
  bool help_shown_ = false;
  bool help_without_font_ = false;  // F1 asked for it, but no font could be had
  FramePacer pacer_;
  KeyByteQueue keys_;
  PointerQueue pointer_;
  uint32_t boundary_ = 0;
  bool quit_requested_ = false;
  bool quit_delivered_ = false;
  bool recording_failed_ = false;
  bool pointer_seen_ = false;
  std::string title_;
  std::string shown_title_;
  static constexpr std::chrono::seconds kNoticeTime{4};
  std::string notice_;  // what the title says after the system's part
  std::chrono::steady_clock::time_point notice_until_{};
  std::array<uint8_t, kScreenBytes> scene_{};
  std::array<uint8_t, 1024> delivered_keys_{};
  std::size_t delivered_key_count_ = 0;
  std::array<uint8_t, 64> delivered_mouse_{};
  std::size_t delivered_mouse_count_ = 0;
};

}  // namespace tw::hosts
