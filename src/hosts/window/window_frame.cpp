#include "hosts/window/window_frame.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>

#include "hosts/common/font_lookup.h"
#include "hosts/common/interrupt_signal.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

constexpr const char* kNoHelpFont = " - F1 help: no font found (set TRICKLEWORKS_FONT)";

PointerButton ButtonOf(const SDL_Event& event) {
  if (event.button.button == SDL_BUTTON_LEFT) return PointerButton::kLeft;
  if (event.button.button == SDL_BUTTON_RIGHT) return PointerButton::kRight;
  return PointerButton::kOther;
}

}  // namespace

WindowFrame::WindowFrame(const WindowSettings& settings, SystemView system)
    : settings_(settings), system_(std::move(system)), pacer_(settings.frames_per_second) {}

WindowFrame::~WindowFrame() {
  Close();
}

void WindowFrame::Open() {
  if (!video_) video_.emplace();
  std::string& title = title_.Compose();
  if (system_.title) system_.title(title);
  window_ = std::make_unique<PictureWindow>(title, settings_.aspect, settings_.fullscreen);
  title_.Changed();
  pointer_seen_ = false;
  help_shown_ = false;
  help_without_font_ = false;
  CatchInterruptSignal();
}

void WindowFrame::Close() {
  if (!window_) return;
  RestoreInterruptSignal();
  window_.reset();
  SDL_PumpEvents();  // lets the desktop see the window go at once
}

void WindowFrame::ShowAndPace() {
  if (window_) window_->Show(platform::FrameBuffer(), platform::PaletteRegisters());
  std::this_thread::sleep_until(pacer_.NextFrame(FramePacer::Clock::now()));
}

void WindowFrame::PollEvents(EventSink* sink) {
  if (InterruptSignalled()) quit_.Request();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        quit_.Request();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(event, sink);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandlePointer(event, sink);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event, sink);
        break;
      default:
        break;
    }
  }
}

void WindowFrame::HandleKey(const SDL_Event& event, EventSink* sink) {
  const SDL_Scancode scancode = event.key.keysym.scancode;
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12 || scancode == SDL_SCANCODE_F2 ||
      scancode == SDL_SCANCODE_F1) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && window_) HandleHostKey(scancode);
    return;
  }
  if (sink != nullptr) sink->Key(event);
}

void WindowFrame::HandleHostKey(int scancode) {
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

void WindowFrame::SaveTheScene() {
  if (!system_.scene) {
    Announce("scene", {"", "this run has no scene to save"});
    return;
  }
  system_.scene(scene_);
  Announce("scene", SaveScene({"", std::time(nullptr)}, scene_, platform::PaletteRegisters()));
}

// In the title for a few seconds; a failure on standard error too.
void WindowFrame::Announce(const char* what, const SavedFile& saved) {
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
void WindowFrame::ToggleHelp() {
  help_shown_ = !help_shown_;
  if (help_shown_ && !help_) {
    help_ = std::make_unique<HelpOverlay>(HelpFontCandidates(
        settings_.font_path, [](const char* name) { return std::getenv(name); }));
  }
  const bool drawn = help_shown_ && help_->Available();
  help_without_font_ = help_shown_ && !drawn;
  window_->SetOverlay(drawn ? OverlaySource([this](int width, int height) {
    return help_->SurfaceFor(width, height);
  })
                            : OverlaySource());
}

void WindowFrame::HandlePointer(const SDL_Event& event, EventSink* sink) {
  if (!window_) return;
  const bool motion = event.type == SDL_MOUSEMOTION;
  const int x = motion ? event.motion.x : event.button.x;
  const int y = motion ? event.motion.y : event.button.y;
  const Rect area = window_->PictureArea();
  const auto under = PixelUnder(area, x, y);
  window_->ShowPointer(!under.has_value());
  if (sink == nullptr) return;
  // Where the pointer happens to rest when the window appears is no move:
  // the cursor starts where the set-up put it.
  const bool first_sight = !pointer_seen_;
  pointer_seen_ = true;
  if (motion && first_sight) return;
  const PointerEvent kind = motion                              ? PointerEvent::kMove
                            : event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::kPress
                                                                : PointerEvent::kRelease;
  sink->Pointer(kind, under, NearestPixel(area, x, y),
                motion ? PointerButton::kOther : ButtonOf(event));
}

void WindowFrame::HandleWindowEvent(const SDL_Event& event, EventSink* sink) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_.Request();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (sink != nullptr) sink->FocusLost();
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

void WindowFrame::UpdateTitle() {
  if (!window_ || !system_.title) return;
  std::string& title = title_.Compose();
  system_.title(title);
  if (!notice_.empty() && std::chrono::steady_clock::now() < notice_until_) {
    title += " - ";
    title += notice_;
  }
  if (help_without_font_) title += kNoHelpFont;
  if (title_.Changed()) window_->SetTitle(title_.shown().c_str());
}

}  // namespace tw::hosts
