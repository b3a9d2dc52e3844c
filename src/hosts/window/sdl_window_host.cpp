// SPDX-License-Identifier: MIT
#include "hosts/window/sdl_window_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "hosts/common/shown_text.h"
#include "hosts/common/speed_ladder.h"
#include "hosts/common/terminal_input.h"
#include "hosts/window/dropped_file.h"
#include "hosts/window/scancode_table.h"
#include "platform/services.h"

namespace tw::hosts {

// system is copied into system_ before it is moved into frame_. This relies on system_ being
// declared first in the class, since members are initialised in that order.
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
  if (travel_) travel_->Clear();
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
  Deliver();
  const uint32_t frames_back = travel_ ? travel_->frames_back() : 0;
  if (travel_ && travel_->has_notice()) frame_.Notice(travel_->TakeNotice());
  frame_.UpdateTitle(frames_back);
  frame_.UpdateStatus(frames_back);
  FlushRecording();
}

void SdlWindowHost::Deliver() {
  if (!travel_) {
    Live();
    return;
  }
  for (;;) {
    const bool acted = acted_ || frame_.quit().requested();
    const TimeTravel::Step step =
        travel_->AtBoundary(boundary_, acted, std::chrono::steady_clock::now());
    boundary_ = step.boundary;
    switch (step.turn) {
      case TimeTravel::Turn::kLive:
        Live();
        return;
      case TimeTravel::Turn::kKept:
        travel_->DeliverKept();
        return;
      case TimeTravel::Turn::kShow:
        break;
    }
    // A moment of the past, shown until the person goes on: the run's loop
    // waits inside this boundary.
    if (travel_->has_notice()) frame_.Notice(travel_->TakeNotice());
    frame_.UpdateTitle(travel_->frames_back());
    frame_.UpdateStatus(travel_->frames_back());
    frame_.ShowPast();
    frame_.PollEvents(this);
  }
}

void SdlWindowHost::Live() {
  const CursorPosition cursor = system_.cursor ? system_.cursor() : CursorPosition{};
  if (!travel_) {
    input_.Deliver(boundary_, frame_.quit(), cursor);
    return;
  }
  const std::span<const uint8_t> releases =
      travel_->Live(boundary_, input_.keys(), recording_failed_ ? nullptr : recorder_);
  acted_ = false;
  const DeliveredBytes& delivered = input_.Deliver(boundary_, frame_.quit(), cursor, releases);
  travel_->Keep(delivered.key_bytes(), delivered.mouse_bytes());
}

void SdlWindowHost::Key(const SDL_Event& event) {
  const auto key = PcKeyFor(event.key.keysym.scancode);
  if (!key) return;
  const bool repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
  // A key held on while the window shows the past repeats nothing there: a
  // repeat is no new act of the person's.
  if (repeat && travel_ && travel_->frames_back() > 0) return;
  if (event.type == SDL_KEYDOWN) {
    input_.keys().Press(*key, repeat);
  } else {
    input_.keys().Release(*key);
  }
  // What reaches the system is an act of the person's (a release of a key
  // the window never saw go down is not).
  if (!repeat && !input_.keys().empty()) acted_ = true;
}

void SdlWindowHost::Pointer(PointerEvent event, std::optional<PicturePixel> under,
                            PicturePixel nearest, PointerButton button) {
  input_.pointer().Handle(event, under, nearest, button);
  if (!input_.pointer().empty()) acted_ = true;  // a move off the picture gives nothing
}

void SdlWindowHost::FocusLost() {
  input_.ReleaseAll();
  if (travel_) travel_->LetGo(std::chrono::steady_clock::now());
}

void SdlWindowHost::TravelKey(bool back, bool down) {
  if (!travel_) return;
  if (back) {
    travel_->Back(down, std::chrono::steady_clock::now());
  } else {
    travel_->Forward(down);
  }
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
  // After one failure no flush is tried again, so the message appears once; the flag stays set for
  // RecordingLost.
  if (recorder_ == nullptr || recording_failed_) return;
  if (const std::string lost = recorder_->Flush(); !lost.empty()) {
    recording_failed_ = true;
    std::fprintf(stderr, "trickleworks: the recording stopped: %s\n", lost.c_str());
  }
}

}  // namespace tw::hosts
