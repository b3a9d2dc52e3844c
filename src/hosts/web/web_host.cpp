// SPDX-License-Identifier: MIT
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "hosts/common/speed_ladder.h"
#include "hosts/pictures/import_report.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/web/key_codes.h"
#include "platform/scan_codes.h"
#include "platform/services.h"

// The page's side: the functions of the object the page hands the module as
// Module.page (web/page.js).
// The changed rectangle (x, y, width, height; width 0 for none) is all the
// canvas needs to take again of the picture's pixels.
EM_JS(void, tw_page_present,
      (const uint8_t* rgba, std::size_t size, uint32_t boundary, int held, int x, int y, int width,
       int height),
      {
        Module.page.present(Module.HEAPU8.subarray(rgba, rgba + size), boundary >>> 0, held != 0, x,
                            y, width, height);
      });
EM_JS(void, tw_page_graphics, (int on), { Module.page.graphics(on != 0); });
EM_JS(void, tw_page_title, (const char* title), { Module.page.title(UTF8ToString(title)); });
EM_JS(void, tw_page_status_line, (const char* line),
      { Module.page.statusLine(UTF8ToString(line)); });
EM_JS(void, tw_page_notice, (const char* text), { Module.page.notice(UTF8ToString(text)); });
// The timeline: the oldest kept boundary, the last it reaches (now, or a
// recording's last boundary), the one shown, how far back it is in words,
// and the newest kept (where Forward goes).
EM_JS(void, tw_page_timeline,
      (uint32_t oldest, uint32_t end, uint32_t position, const char* back, uint32_t newest), {
        Module.page.timeline(oldest >>> 0, end >>> 0, position >>> 0, UTF8ToString(back),
                             newest >>> 0);
      });
// A recording played: 0 none (or taken over), 1 playing, 2 paused.
EM_JS(void, tw_page_replay, (int state), { Module.page.replay(state); });
EM_JS(void, tw_page_speed, (int frames_per_second, const char* text),
      { Module.page.speed(frames_per_second, UTF8ToString(text)); });
EM_JS(void, tw_page_reading, (int on), { Module.page.reading(on != 0); });
EM_JS(void, tw_page_echo, (const char* line), { Module.page.echo(UTF8ToString(line)); });
EM_JS(void, tw_page_started, (const char* argument),
      { Module.page.started(argument ? UTF8ToString(argument) : null); });
EM_JS(void, tw_page_ended, (int status), { Module.page.ended(status); });
EM_ASYNC_JS(void, tw_page_yield, (), { await Module.page.yieldToBrowser(); });

namespace tw::hosts {
namespace {

// While the program waits for the page, it looks again this often.
constexpr unsigned kPollMilliseconds = 20;
// Unpaced, the browser gets its turn (and the picture is shown) this often.
constexpr auto kUnpacedTurn = std::chrono::microseconds(1'000'000 / 60);
// The system's pause key, which pauses a recording played in the host
// instead, since its bytes are the recording's alone.
constexpr std::string_view kPauseCode = "KeyP";
// No reader looks further into a line than this, as on a terminal.
constexpr std::size_t kLongestKeptLine = 4096;

WebHost* page_host = nullptr;

}  // namespace

WebHost::WebHost(const WebSettings& settings, SystemView system, ImportChoices import_choices)
    : settings_(settings),
      system_(std::move(system)),
      import_choices_(std::move(import_choices)),
      speed_(settings.frames_per_second),
      pacer_(settings.frames_per_second) {
  page_host = this;
  speed_text_.reserve(32);
  time_back_text_.reserve(32);
}

void WebHost::BeginRun(const std::vector<std::string>& args) {
  quit_.Reset();
  next_command_line_.reset();
  tw_page_started(args.empty() ? nullptr : args[0].c_str());
}

std::vector<std::string> WebHost::NextCommandLine(int status) {
  tw_page_ended(status);
  tw_page_reading(1);
  while (!next_command_line_ && typed_.empty()) emscripten_sleep(kPollMilliseconds);
  tw_page_reading(0);
  if (next_command_line_) return std::move(*next_command_line_);
  std::string line = TakeTypedLine();
  if (line.empty()) return {};
  return {std::move(line)};
}

std::string WebHost::TakeTypedLine() {
  std::string line = std::move(typed_.front());
  typed_.pop_front();
  tw_page_echo(line.c_str());  // where a terminal would have echoed it
  return line;
}

int WebHost::ReadLine(std::string& line) {
  if (playback_ != nullptr) {
    line = playback_->NextLine();
    if (recorder_ != nullptr) recorder_->TypedLine(line);
    return 0;
  }
  tw_page_reading(1);
  while (typed_.empty() && !quit_.requested()) emscripten_sleep(kPollMilliseconds);
  tw_page_reading(0);
  // A run being ended reads end of input, an empty line.
  line = typed_.empty() ? std::string() : TakeTypedLine();
  if (recorder_ != nullptr) recorder_->TypedLine(line);
  return 0;
}

void WebHost::OnEnterGraphics() {
  graphics_ = true;
  boundary_ = 0;
  // The speed chosen on the page goes on from run to run.
  pacer_ = FramePacer(speed_.rate());
  whole_picture_due_ = true;
  frames_to_clock_check_ = 1;
  frames_per_check_ = 1;
  frames_this_turn_ = 0;
  last_yield_ = Clock::now();
  if (travel_) {
    travel_->Clear();
    if (playback_ != nullptr) travel_->Replay(playback_->LastBoundary(), playback_->EndsRun());
  }
  replay_shown_ = -1;
  ReportReplay();
  acted_ = false;
  back_press_unseen_ = false;
  back_release_due_ = false;
  go_to_.reset();
  timeline_shown_ = {};
  title_.Shown({});
  status_.Start();
  tw_page_graphics(1);
  UpdateTitle();
  speed_text_.clear();
  AppendSpeed(speed_text_, pacer_.frames_per_second());
  tw_page_speed(pacer_.frames_per_second(), speed_text_.c_str());
}

void WebHost::OnLeaveGraphics() {
  graphics_ = false;
  replay_shown_ = 0;
  tw_page_replay(0);
  tw_page_graphics(0);
}

void WebHost::DiscardTypedInput() {
  // What was typed on the page's console while the picture had the keyboard
  // never reaches a later read, as on a terminal.
  typed_.clear();
}

void WebHost::FrameBoundary() {
  ++boundary_;
  ReportStatus();
  if (boundary_ == settings_.hold_boundary) {
    HoldPicture();
  } else {
    WaitForNextFrame();
  }
  DeliverInput();
  UpdateTitle();
}

void WebHost::WaitForNextFrame() {
  // A recording run ahead to where it was put goes as an unpaced run does,
  // in turns of a sixtieth of a second, so the tab keeps answering.
  const bool unpaced =
      pacer_.frames_per_second() == 0 || (Travelling() && travel_->running_ahead());
  if (unpaced) {
    ++frames_this_turn_;
    if (--frames_to_clock_check_ > 0) return;
  }
  const Clock::time_point now = Clock::now();
  if (!unpaced) {
    Present(false);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pacer_.NextFrame(now) - now);
    // Even a frame that is due at once lets the browser take its events.
    emscripten_sleep(static_cast<unsigned>(std::max<int64_t>(wait.count(), 0)));
    return;
  }
  // Asking the page's clock costs as much as a resting frame, so unpaced it
  // is asked about sixteen times a turn, as many frames apart as the last
  // turn's frames allow.
  if (now - last_yield_ < kUnpacedTurn) {
    frames_to_clock_check_ = std::max<uint32_t>(1, frames_per_check_);
    return;
  }
  frames_per_check_ = frames_this_turn_ / 16;
  frames_this_turn_ = 0;
  frames_to_clock_check_ = std::max<uint32_t>(1, frames_per_check_);
  Present(false);
  tw_page_yield();
  last_yield_ = Clock::now();
}

void WebHost::HoldPicture() {
  // The run stops advancing here and keeps showing this picture until the
  // page ends the run.
  Present(true);
  while (!quit_.requested()) emscripten_sleep(kPollMilliseconds);
}

void WebHost::Present(bool held) {
  // The page hears of every frame (its frame count and held state), but only
  // what looks different goes to the canvas; the first frame of a run
  // replaces whatever the canvas showed.
  const PictureRect changed =
      picture_.Take(platform::FrameBuffer(), platform::PaletteRegisters(), whole_picture_due_);
  whole_picture_due_ = false;
  tw_page_present(picture_.pixels(), kCanvasPictureBytes, boundary_, held ? 1 : 0, changed.x,
                  changed.y, changed.width, changed.height);
  ReportTimeline();
}

void WebHost::DeliverInput() {
  if (Travelling()) {
    TravelAndDeliver();
    return;
  }
  if (playback_ == nullptr) {
    input_.Deliver(boundary_, quit_, system_.cursor ? system_.cursor() : CursorPosition{});
    return;
  }
  DeliverPlayed();
}

const DeliveredBytes& WebHost::DeliverPlayed() {
  // The page ends a played run at once; else, as the runner, the script's
  // bytes, then Esc once every line is carried out.
  return input_.DeliverFrom(boundary_, [this](DeliveredBytes& delivered) {
    quit_.Raise();
    if (playback_->HandOver(boundary_, delivered)) delivered.Key(kScanEsc);
  });
}

void WebHost::TravelAndDeliver() {
  // A played run the page ends goes nowhere else: Esc, wherever it stands.
  if (Replaying() && quit_.requested()) {
    DeliverPlayed();
    return;
  }
  for (;;) {
    if (go_to_) {
      travel_->GoTo(*go_to_);
      go_to_.reset();
      if (!travel_->history().empty()) boundary_ = travel_->history().position();
    }
    const bool acted = acted_ || quit_.requested();
    const TimeTravel::Step step = travel_->AtBoundary(boundary_, acted, Clock::now());
    boundary_ = step.boundary;
    back_press_unseen_ = false;
    if (back_release_due_) {
      back_release_due_ = false;
      travel_->Back(false, Clock::now());
    }
    switch (step.turn) {
      case TimeTravel::Turn::kLive:
        LiveAndDeliver();
        return;
      case TimeTravel::Turn::kKept:
        travel_->DeliverKept();
        return;
      case TimeTravel::Turn::kShow:
        break;
    }
    // A moment of the past, shown until the person goes on: the run's loop
    // waits inside this boundary while the page has its turns.
    ShowPast();
  }
}

void WebHost::LiveAndDeliver() {
  const std::span<const uint8_t> releases = travel_->Live(boundary_, input_.keys(), recorder_);
  acted_ = false;
  // Taken over at its end, the recording's bytes of that boundary come
  // first: the person plays on after all of it.
  PlayedInput* ending = nullptr;
  if (playback_ != nullptr && !travel_->replaying()) {
    // Taken over: from here the page plays, and the script's lines are done.
    if (travel_->AtReplayEnd(boundary_)) ending = playback_;
    playback_ = nullptr;
    ReportReplay();
  }
  const CursorPosition cursor = system_.cursor ? system_.cursor() : CursorPosition{};
  const DeliveredBytes& delivered = playback_ != nullptr
                                        ? DeliverPlayed()
                                        : input_.DeliverAfter(
                                              [this, ending](DeliveredBytes& bytes) {
                                                if (ending != nullptr)
                                                  ending->HandOver(boundary_, bytes);
                                              },
                                              boundary_, quit_, cursor, releases);
  travel_->Keep(delivered.key_bytes(), delivered.mouse_bytes());
  if (travel_->has_notice()) tw_page_notice(travel_->TakeNotice().c_str());
}

void WebHost::ShowPast() {
  if (travel_->has_notice()) tw_page_notice(travel_->TakeNotice().c_str());
  ReportReplay();  // a recording stopped at its end is paused
  ReportStatus();
  UpdateTitle();
  Present(false);
  emscripten_sleep(kPollMilliseconds);
}

// The page's timeline moves with each picture shown, only when it changed.
void WebHost::ReportTimeline() {
  if (!Travelling()) return;
  const RunHistory& history = travel_->history();
  const std::array<uint32_t, 4> now =
      history.empty() ? std::array<uint32_t, 4>{}
                      : std::array<uint32_t, 4>{history.oldest(), travel_->end(),
                                                history.position(), history.newest()};
  if (now == timeline_shown_) return;
  timeline_shown_ = now;
  time_back_text_.clear();
  if (travel_->frames_back() > 0) {
    AppendTimeBack(time_back_text_, travel_->frames_back());
  } else {
    time_back_text_ = "now";
  }
  tw_page_timeline(now[0], now[1], now[2], time_back_text_.c_str(), now[3]);
}

void WebHost::Travel(bool back, bool down) {
  if (!Travelling() || (!graphics_ && down)) return;
  if (back) {
    if (!down && back_press_unseen_) {
      back_release_due_ = true;
      return;
    }
    back_press_unseen_ = down;
    back_release_due_ = false;
    travel_->Back(down, Clock::now());
  } else {
    travel_->Forward(down);
  }
}

void WebHost::GoTo(uint32_t boundary) {
  if (Travelling() && graphics_) go_to_ = boundary;
}

void WebHost::TakeOver() {
  if (!graphics_ || !Replaying()) return;
  travel_->TakeOver();
  ReportReplay();
}

void WebHost::PauseReplay(bool paused) {
  travel_->Pause(paused);
  tw_page_notice(paused ? "replay paused" : "replay playing");
  ReportReplay();
}

void WebHost::IgnoredWhileReplaying() {
  tw_page_notice("Take over to play from here");
}

void WebHost::ReportReplay() {
  const int state = !Replaying() ? 0 : travel_->paused() ? 2 : 1;
  if (state == replay_shown_) return;
  replay_shown_ = state;
  tw_page_replay(state);
}

void WebHost::UpdateTitle() {
  if (!system_.title) return;
  system_.title(title_.Compose());
  if (title_.Changed()) tw_page_title(title_.shown().c_str());
}

// The state after the frame just drawn, for the page's status and notices.
void WebHost::ReportStatus() {
  if (!system_.flags) return;
  const StatusTexts::Changes changes = status_.Update(system_.flags(), pacer_.frames_per_second(),
                                                      Travelling() ? travel_->frames_back() : 0);
  if (changes.line) tw_page_status_line(status_.line().c_str());
  if (changes.notice) tw_page_notice(status_.notice().c_str());
}

// The pacer takes the page's speed from the next frame on; the page shows it.
void WebHost::ApplySpeed() {
  pacer_.SetRate(speed_.rate());
  speed_text_.clear();
  AppendSpeed(speed_text_, speed_.rate());
  tw_page_speed(speed_.rate(), speed_text_.c_str());
  if (!graphics_) return;
  ReportStatus();
  status_.SpeedChanged(speed_.rate());
  tw_page_notice(status_.notice().c_str());
}

WebHost::KeyKind WebHost::Key(std::string_view code, bool down, bool repeat) {
  if (const auto host_key = SpeedKeyForCode(code); host_key != SpeedChoice::HostKey::kNone) {
    // The host's keys act only while the picture has the keyboard, as the
    // system's do; a release always counts, so F7 never stays held.
    if ((graphics_ || !down) && speed_.Key(host_key, down, repeat)) ApplySpeed();
    return KeyKind::kHost;
  }
  if (const auto travel = TravelKeyForCode(code); travel != TravelKey::kNone) {
    if (!repeat) Travel(travel == TravelKey::kBack, down);
    return KeyKind::kHost;
  }
  const auto key = PcKeyForCode(code);
  if (!key) return KeyKind::kUnknown;
  // Keys reach the system only while it has the keyboard, as in a window, and
  // never while a recording plays.
  if (!graphics_ || playback_ != nullptr) {
    if (graphics_ && Replaying() && down && !repeat) {
      if (code == kPauseCode) {
        PauseReplay(!travel_->paused());
      } else {
        IgnoredWhileReplaying();
      }
    }
    return KeyKind::kSystem;
  }
  // A key held on while the page shows the past repeats nothing there: a
  // repeat is no new act of the person's.
  if (repeat && Travelling() && travel_->frames_back() > 0) return KeyKind::kSystem;
  if (down) {
    input_.keys().Press(*key, repeat);
  } else {
    input_.keys().Release(*key);
  }
  // What reaches the system is an act of the person's (a release of a key
  // the page never saw go down is not).
  if (!repeat && !input_.keys().empty()) acted_ = true;
  return KeyKind::kSystem;
}

void WebHost::FocusLost() {
  input_.ReleaseAll();
  if (travel_) travel_->LetGo(Clock::now());
  if (speed_.LetGo()) ApplySpeed();
}

void WebHost::StepSpeed(int direction) {
  if (speed_.Step(direction)) ApplySpeed();
}

void WebHost::Pointer(PagePointer::Event event, int x, int y, int button) {
  if (!graphics_ || playback_ != nullptr) {
    if (graphics_ && Replaying() && event == PagePointer::Event::kPress) IgnoredWhileReplaying();
    return;
  }
  // Over a moment of the past, the pointer passing by is no act: only a
  // press, or a drag with a button down, branches there.
  if (Travelling() && travel_->frames_back() > 0 && event == PagePointer::Event::kMove &&
      input_.pointer().buttons() == MouseButtons{}) {
    return;
  }
  pointer_.Handle(event, x, y, button);
  if (!input_.pointer().empty()) acted_ = true;
}

void WebHost::TypedLine(std::string_view line) {
  if (playback_ != nullptr) return;  // the script types its own lines
  typed_.emplace_back(line.substr(0, kLongestKeptLine));
}

const std::vector<uint8_t>& WebHost::SaveScene() {
  saved_scene_.clear();
  // The frames of a run, where the page's events come in, have a scene.
  if (!graphics_ || boundary_ == 0 || !system_.scene) return saved_scene_;
  system_.scene(scene_pixels_);
  Scene scene;
  std::copy_n(platform::PaletteRegisters(), scene.palette.size(), scene.palette.begin());
  scene.pixels = scene_pixels_;
  saved_scene_ = EncodeSceneFile(scene);
  return saved_scene_;
}

const RgbPicture& WebHost::TakeScreenshot(Aspect aspect) {
  screenshot_ = Screenshot(platform::FrameBuffer(), platform::PaletteRegisters(), aspect);
  return screenshot_;
}

const ImportResult& WebHost::ImportRgbaPicture(const uint8_t* rgba, int width, int height) {
  const std::size_t size =
      std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  imported_ = ImportPagePicture(rgba, size, width, height, import_choices_);
  return imported_.result;
}

void WebHost::Restart(std::vector<std::string> args) {
  next_command_line_ = std::move(args);
  quit_.Request();
}

}  // namespace tw::hosts

// The page's calls (hosts/web/wasm_contract.h says what each does).
extern "C" {

EMSCRIPTEN_KEEPALIVE int tw_web_key(const char* code, int down, int repeat) {
  using tw::hosts::page_host;
  if (page_host == nullptr) return 0;
  return static_cast<int>(page_host->Key(code, down != 0, repeat != 0));
}

EMSCRIPTEN_KEEPALIVE void tw_web_step_speed(int direction) {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->StepSpeed(direction);
}

EMSCRIPTEN_KEEPALIVE void tw_web_travel(int back, int down) {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->Travel(back != 0, down != 0);
}

EMSCRIPTEN_KEEPALIVE void tw_web_go_to(uint32_t boundary) {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->GoTo(boundary);
}

EMSCRIPTEN_KEEPALIVE void tw_web_take_over() {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->TakeOver();
}

EMSCRIPTEN_KEEPALIVE int tw_web_speed() {
  using tw::hosts::page_host;
  return page_host == nullptr ? -1 : page_host->frames_per_second();
}

EMSCRIPTEN_KEEPALIVE void tw_web_focus_lost() {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->FocusLost();
}

EMSCRIPTEN_KEEPALIVE void tw_web_pointer(int event, int x, int y, int button) {
  using tw::hosts::page_host;
  if (page_host == nullptr || event < 0 || event > 2) return;
  page_host->Pointer(static_cast<tw::hosts::PagePointer::Event>(event), x, y, button);
}

EMSCRIPTEN_KEEPALIVE void tw_web_typed_line(const char* line) {
  using tw::hosts::page_host;
  if (page_host != nullptr) page_host->TypedLine(line);
}

EMSCRIPTEN_KEEPALIVE void tw_web_restart(const char* argument) {
  using tw::hosts::page_host;
  if (page_host == nullptr) return;
  std::vector<std::string> args;
  if (argument != nullptr) args.emplace_back(argument);
  page_host->Restart(std::move(args));
}

EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_save_scene(std::size_t* size) {
  using tw::hosts::page_host;
  *size = 0;
  if (page_host == nullptr) return nullptr;
  const std::vector<uint8_t>& scene = page_host->SaveScene();
  *size = scene.size();
  return scene.data();
}

EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_screenshot(int square, int* width, int* height) {
  using tw::hosts::page_host;
  *width = 0;
  *height = 0;
  if (page_host == nullptr) return nullptr;
  const auto aspect =
      square != 0 ? tw::hosts::Aspect::kSquarePixels : tw::hosts::Aspect::kFourByThree;
  const tw::hosts::RgbPicture& picture = page_host->TakeScreenshot(aspect);
  *width = picture.width;
  *height = picture.height;
  return picture.rgb.data();
}

// The picture is fitted if larger than the scene.
EMSCRIPTEN_KEEPALIVE const uint8_t* tw_web_import_picture(const uint8_t* rgba, int width,
                                                          int height, uint32_t* report) {
  using tw::hosts::page_host;
  namespace contract = tw::hosts::contract;
  report[contract::kImportFileBytes] = 0;
  if (page_host == nullptr || !tw::hosts::PictureSizeAllowed(width, height)) return nullptr;
  const tw::hosts::ImportResult& result = page_host->ImportRgbaPicture(rgba, width, height);
  const std::vector<uint8_t>& file = page_host->ImportedSceneFile();
  report[contract::kImportFileBytes] = static_cast<uint32_t>(file.size());
  report[contract::kImportWallColours] = static_cast<uint32_t>(result.wall_colours);
  report[contract::kImportMerged] =
      static_cast<uint32_t>(result.wall_colours - result.wall_entries);
  for (std::size_t c = 0; c < 3; ++c)
    report[contract::kImportFreeRed + c] = result.scene.palette[c];
  return file.data();
}

// The last import in words, as trickleworks-scene prints it: the report's
// lines, then each warning; or why the picture could not be made a scene.
EMSCRIPTEN_KEEPALIVE const char* tw_web_import_report() {
  using tw::hosts::page_host;
  return page_host == nullptr ? "" : page_host->ImportedReport().c_str();
}

}  // extern "C"
