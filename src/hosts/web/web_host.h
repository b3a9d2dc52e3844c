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
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/web/page_pointer.h"
#include "hosts/web/rgba_picture.h"
#include "hosts/window/frame_pacer.h"
#include "hosts/window/key_byte_queue.h"
#include "hosts/window/system_view.h"
#include "hosts/window/window_settings.h"
#include "platform/host.h"

namespace tw::hosts {

struct WebSettings {
  int frames_per_second = kOriginalFrameRate;  // 0: unpaced
  uint32_t hold_boundary = 0;                  // 0: never hold
};

// The scene as a background image file, from the system (between frames).
using SceneFile = std::function<std::vector<uint8_t>()>;

class WebHost final : public platform::Host {
 public:
  WebHost(const WebSettings& settings, SystemView system, SceneFile scene_file);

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

  // The page's events, handled between frames. Key returns whether the key
  // has a set-1 code.
  bool Key(std::string_view code, bool down, bool repeat);
  void FocusLost();
  void Pointer(PagePointer::Event event, int x, int y, int button);
  void TypedLine(std::string_view line);
  // Ends the run as Esc does (a held picture lets go); the next run starts
  // with this command line.
  void Restart(std::vector<std::string> args);
  // The scene as it is now, kept until the next call; empty outside a run's
  // frames (before graphics there is no scene).
  const std::vector<uint8_t>& SaveScene();

 private:
  using Clock = FramePacer::Clock;

  void WaitForNextFrame();
  void HoldPicture();
  void Present();
  void DeliverInput();
  void UpdateTitle();

  WebSettings settings_;
  SystemView system_;
  SceneFile scene_file_;
  std::vector<uint8_t> saved_scene_;
  FramePacer pacer_;
  KeyByteQueue keys_;
  PagePointer pointer_;
  std::deque<std::string> typed_;
  std::optional<std::vector<std::string>> next_command_line_;
  uint32_t boundary_ = 0;
  bool graphics_ = false;
  bool quit_requested_ = false;
  bool quit_delivered_ = false;
  Clock::time_point last_yield_{};
  std::string title_;
  std::string shown_title_;
  std::array<uint8_t, kRgbaPictureBytes> rgba_{};
};

}  // namespace tw::hosts
