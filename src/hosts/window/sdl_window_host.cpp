#include "hosts/window/sdl_window_host.h"

#include <SDL.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "hosts/scripted/shown_text.h"
#include "hosts/window/font_lookup.h"
#include "hosts/window/saved_files.h"
#include "hosts/window/scancode_table.h"
#include "hosts/window/terminal_input.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

// Ctrl+C at the terminal while the window is open ends the run as Esc does,
// so the teardown and the credits still follow.
volatile std::sig_atomic_t interrupt_signalled = 0;
constexpr const char* kNoHelpFont = " - F1 help: no font found (set TRICKLEWORKS_FONT)";
struct sigaction previous_interrupt_action {};

extern "C" void NoteInterruptSignal(int /*signal*/) {
  interrupt_signalled = 1;
}

void CatchInterruptSignal() {
  interrupt_signalled = 0;
  struct sigaction action {};
  action.sa_handler = NoteInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_interrupt_action);
}

void RestoreInterruptSignal() {
  sigaction(SIGINT, &previous_interrupt_action, nullptr);
}

}  // namespace

SdlWindowHost::SdlWindowHost(const WindowSettings& settings, SystemView system,
                             platform::Host* scripted)
    : settings_(settings),
      system_(std::move(system)),
      scripted_(scripted),
      pacer_(settings.frames_per_second) {
  // Room for a notice with a long file name, so no frame allocates.
  title_.reserve(512);
  shown_title_.reserve(512);
}

SdlWindowHost::~SdlWindowHost() {
  if (window_) OnLeaveGraphics();
}

int SdlWindowHost::ReadLine(std::string& line) {
  if (scripted_ != nullptr) return scripted_->ReadLine(line);
  const int error = ReadTerminalLine(line);
  if (error == 0 && recorder_ != nullptr) {
    recorder_->TypedLine(line);
    FlushRecording();
  }
  return error;
}

void SdlWindowHost::OnEnterGraphics() {
  if (scripted_ != nullptr) scripted_->OnEnterGraphics();
  if (!video_) video_.emplace();
  title_.clear();
  if (system_.title) system_.title(title_);
  window_ = std::make_unique<PictureWindow>(title_, settings_.aspect, settings_.fullscreen);
  pointer_seen_ = false;
  help_shown_ = false;
  help_without_font_ = false;
  shown_title_ = title_;
  CatchInterruptSignal();
}

void SdlWindowHost::OnLeaveGraphics() {
  if (!window_) return;
  RestoreInterruptSignal();
  window_.reset();
  SDL_PumpEvents();  // lets the desktop see the window go at once
  FlushRecording();
  if (scripted_ != nullptr) scripted_->OnLeaveGraphics();
}

void SdlWindowHost::FrameBoundary() {
  ++boundary_;
  if (window_) window_->Show(platform::FrameBuffer(), platform::PaletteRegisters());
  std::this_thread::sleep_until(pacer_.NextFrame(FramePacer::Clock::now()));
  PollEvents();
  DeliverInput();
  UpdateTitle();
  FlushRecording();
}

void SdlWindowHost::PollEvents() {
  if (interrupt_signalled != 0) quit_requested_ = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        quit_requested_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(event);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandlePointer(event);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
      default:
        break;
    }
  }
}

void SdlWindowHost::HandleKey(const SDL_Event& event) {
  const SDL_Scancode scancode = event.key.keysym.scancode;
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12 || scancode == SDL_SCANCODE_F2 ||
      scancode == SDL_SCANCODE_F1) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && window_) HandleHostKey(scancode);
    return;
  }
  if (scripted_ != nullptr) return;
  const auto key = PcKeyFor(scancode);
  if (!key) return;
  if (event.type == SDL_KEYDOWN) {
    keys_.Press(*key, event.key.repeat != 0);
  } else {
    keys_.Release(*key);
  }
}

void SdlWindowHost::HandleHostKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_F11:
      window_->ToggleFullscreen();
      break;
    case SDL_SCANCODE_F12:
      Announce("screenshot", SaveScreenshot({"", std::time(nullptr)}, platform::FrameBuffer(),
                                            platform::PaletteRegisters(), settings_.aspect));
      break;
    case SDL_SCANCODE_F2:
      SaveTheScene();
      break;
    case SDL_SCANCODE_F1:
      ToggleHelp();
      break;
    default:
      break;
  }
}

void SdlWindowHost::SaveTheScene() {
  if (!system_.scene) {
    Announce("scene", {"", "this run has no scene to save"});
    return;
  }
  system_.scene(scene_);
  Announce("scene", SaveScene({"", std::time(nullptr)}, scene_, platform::PaletteRegisters()));
}

// In the title for a few seconds; a failure on standard error too.
void SdlWindowHost::Announce(const char* what, const SavedFile& saved) {
  if (saved.error.empty()) {
    notice_ = std::string(what) + " saved as " + saved.name;
  } else {
    notice_ = std::string(what) + " not saved: " + saved.error;
    std::fprintf(stderr, "trickleworks: %s\n", notice_.c_str());
  }
  notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
}

// The key table over the picture, or, without a font, a word in the title;
// the run goes on underneath either way.
void SdlWindowHost::ToggleHelp() {
  help_shown_ = !help_shown_;
  if (help_shown_ && !help_) {
    help_ = std::make_unique<HelpOverlay>(HelpFontCandidates(
        settings_.font_path, [](const char* name) { return std::getenv(name); }));
    help_->Available();  // looks for the font now, so a bad choice is told at once
    if (settings_.font_path && !help_->first_font_problem().empty()) ReportUnusableFont();
  }
  const bool drawn = help_shown_ && help_->Available();
  help_without_font_ = help_shown_ && !drawn;
  window_->SetOverlay(drawn ? OverlaySource([this](int width, int height) {
    return help_->SurfaceFor(width, height);
  })
                            : OverlaySource());
}

// The font asked for cannot be had: said once, on standard error and in the
// title, and the help goes on with the usual font if there is one.
void SdlWindowHost::ReportUnusableFont() {
  const std::string& used = help_->font_used();
  std::fprintf(stderr, "trickleworks: TRICKLEWORKS_FONT=%s cannot be used: %s; %s%s\n",
               ShownText(*settings_.font_path).c_str(), help_->first_font_problem().c_str(),
               used.empty() ? "no other font was found" : "the help uses ",
               ShownText(used).c_str());
  notice_ = "F1 help: TRICKLEWORKS_FONT cannot be used: " + help_->first_font_problem();
  notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
}

void SdlWindowHost::HandlePointer(const SDL_Event& event) {
  if (!window_) return;
  const bool motion = event.type == SDL_MOUSEMOTION;
  const int x = motion ? event.motion.x : event.button.x;
  const int y = motion ? event.motion.y : event.button.y;
  const Rect area = window_->PictureArea();
  const auto under = PixelUnder(area, x, y);
  window_->ShowPointer(!under.has_value());
  if (scripted_ != nullptr) return;
  // Where the pointer happens to rest when the window appears is no move:
  // the cursor starts where the set-up put it.
  const bool first_sight = !pointer_seen_;
  pointer_seen_ = true;
  if (motion && first_sight) return;
  MouseButtons buttons = pointer_.buttons();
  if (under) {
    pointer_.MoveTo(*under);
  } else if (buttons.left || buttons.right) {
    pointer_.MoveTo(NearestPixel(area, x, y));  // a drag goes on to the edge
  }
  if (motion) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (down && !under) return;  // a click in the bars is no click on the picture
  if (event.button.button == SDL_BUTTON_LEFT) buttons.left = down;
  if (event.button.button == SDL_BUTTON_RIGHT) buttons.right = down;
  pointer_.SetButtons(buttons);
}

void SdlWindowHost::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_requested_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases the system will never see otherwise: no key stays down.
      keys_.ReleaseAll();
      pointer_.SetButtons({});
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (window_) window_->ShowPointer(true);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (window_) window_->NeedsRedraw();
      break;
    default:
      break;
  }
}

void SdlWindowHost::DeliverInput() {
  if (scripted_ != nullptr) {
    scripted_->FrameBoundary();
    if (quit_requested_ && !quit_delivered_) {
      quit_delivered_ = true;
      platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
    }
    return;
  }
  if (quit_requested_ && !quit_delivered_) {
    quit_delivered_ = true;
    keys_.Inject(kScanEsc);
  }
  DeliverLiveInput();
}

void SdlWindowHost::DeliverLiveInput() {
  delivered_key_count_ = 0;
  keys_.HandOver([this](uint8_t byte) {
    platform::RaiseInterrupt(platform::Irq::kKeyboard, byte);
    if (delivered_key_count_ < delivered_keys_.size())
      delivered_keys_[delivered_key_count_++] = byte;
  });
  delivered_mouse_count_ = 0;
  const CursorPosition cursor = system_.cursor ? system_.cursor() : CursorPosition{};
  pointer_.HandOver(cursor.x, cursor.y, [this](uint8_t byte) {
    platform::RaiseInterrupt(platform::Irq::kMouse, byte);
    if (delivered_mouse_count_ < delivered_mouse_.size()) {
      delivered_mouse_[delivered_mouse_count_++] = byte;
    }
  });
  if (recorder_ == nullptr) return;
  recorder_->KeyBytes(boundary_, {delivered_keys_.data(), delivered_key_count_});
  recorder_->MouseBytes(boundary_, {delivered_mouse_.data(), delivered_mouse_count_});
}

void SdlWindowHost::UpdateTitle() {
  if (!window_ || !system_.title) return;
  title_.clear();
  system_.title(title_);
  if (!notice_.empty() && std::chrono::steady_clock::now() < notice_until_) {
    title_ += " - ";
    title_ += notice_;
  }
  if (help_without_font_) title_ += kNoHelpFont;
  if (title_ == shown_title_) return;
  shown_title_ = title_;
  window_->SetTitle(shown_title_.c_str());
}

void SdlWindowHost::FlushRecording() {
  if (recorder_ == nullptr || recording_failed_) return;
  if (const std::string lost = recorder_->Flush(); !lost.empty()) {
    recording_failed_ = true;
    std::fprintf(stderr, "trickleworks: the recording stopped: %s\n", lost.c_str());
  }
}

}  // namespace tw::hosts
