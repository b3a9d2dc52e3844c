// SPDX-License-Identifier: MIT
#include "hosts/window/sdl_window_host.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <utility>

#include "hosts/common/shown_text.h"
#include "hosts/common/speed_ladder.h"
#include "hosts/common/terminal_input.h"
#include "hosts/window/dropped_file.h"
#include "hosts/window/scancode_table.h"
#include "platform/services.h"

namespace tw::hosts {

SdlWindowHost::SdlWindowHost(const WindowSettings& settings, SystemView system)
    : system_(system), frame_(settings, std::move(system)) {
  speed_text_.reserve(96);
}

SdlWindowHost::~SdlWindowHost() {
  if (frame_.is_open()) OnLeaveGraphics();
}

int SdlWindowHost::ReadLine(std::string& line) {
  int error = 0;
  if (first_line_to_type_) {
    line = std::move(*first_line_to_type_);
    first_line_to_type_.reset();
    std::printf("%s\n", ShownText(line).c_str());  // where the terminal would echo it
    std::fflush(stdout);
  } else {
    error = ReadTerminalLine(line);
  }
  if (error == 0 && !first_line_read_) first_line_read_ = line;
  if (error == 0 && recorder_ != nullptr) {
    recorder_->TypedLine(line);
    FlushRecording();
  }
  return error;
}

void SdlWindowHost::OnEnterGraphics() {
  frame_.Open();
  if (recorder_ == nullptr) return;
  // The pace the run starts at, for the reader: a replay keeps the frames.
  speed_text_ = "speed ";
  AppendSpeed(speed_text_, frame_.frames_per_second());
  speed_text_ += " (the window's pace; a replay keeps the frames, not the time)";
  recorder_->Comment(speed_text_);
}

void SdlWindowHost::OnLeaveGraphics() {
  if (!frame_.is_open()) return;
  frame_.Close();
  FlushRecording();
}

void SdlWindowHost::FrameBoundary() {
  ++boundary_;
  frame_.ShowAndPace();
  frame_.PollEvents(this);
  input_.Deliver(boundary_, frame_.quit(), system_.cursor ? system_.cursor() : CursorPosition{});
  frame_.UpdateTitle();
  frame_.UpdateStatus();
  FlushRecording();
}

void SdlWindowHost::Key(const SDL_Event& event) {
  const auto key = PcKeyFor(event.key.keysym.scancode);
  if (!key) return;
  if (event.type == SDL_KEYDOWN) {
    input_.keys().Press(*key, event.key.repeat != 0);
  } else {
    input_.keys().Release(*key);
  }
}

void SdlWindowHost::Pointer(PointerEvent event, std::optional<PicturePixel> under,
                            PicturePixel nearest, PointerButton button) {
  input_.pointer().Handle(event, under, nearest, button);
}

void SdlWindowHost::FocusLost() {
  input_.ReleaseAll();
}

// A comment in the recording, which keeps frames, not time.
void SdlWindowHost::SpeedChanged(int frames_per_second) {
  if (recorder_ == nullptr) return;
  speed_text_ = "speed ";
  AppendSpeed(speed_text_, frames_per_second);
  speed_text_ += " from boundary ";
  speed_text_ += std::to_string(boundary_);
  recorder_->Comment(speed_text_);
}

// The first file dropped asks for the next run; the run ends as closing the
// window ends it, so what it recorded replays as it went.
void SdlWindowHost::FileDropped(const std::string& path) {
  if (!takes_drops_ || drop_) return;
  DroppedRun run = RunForDroppedFile(path, import_folder_, import_choices_);
  if (!run.error.empty()) {
    std::fprintf(stderr, "trickleworks: the dropped file cannot be opened: %s\n",
                 run.error.c_str());
    frame_.Notice("not opened: " + run.error);
    return;
  }
  drop_ = Drop{path, std::move(run.argument), std::move(run.report)};
  frame_.quit().Request();
}

void SdlWindowHost::FlushRecording() {
  if (recorder_ == nullptr || recording_failed_) return;
  if (const std::string lost = recorder_->Flush(); !lost.empty()) {
    recording_failed_ = true;
    std::fprintf(stderr, "trickleworks: the recording stopped: %s\n", lost.c_str());
  }
}

}  // namespace tw::hosts
