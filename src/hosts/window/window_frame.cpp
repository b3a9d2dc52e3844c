// SPDX-License-Identifier: MIT
#include "hosts/window/window_frame.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>

#include "hosts/common/font_lookup.h"
#include "hosts/common/interrupt_signal.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/speed_ladder.h"
#include "hosts/common/time_travel.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

// Carries its own " - ", unlike the other parts of the title, because UpdateTitle appends it as it
// stands.
constexpr const char* kNoHelpFont = " - F1 help: no font found (set TRICKLEWORKS_FONT)";
// The run's own rate: the past is shown at it whatever the speed.
constexpr int kPastFramesPerSecond = 70;

// For press and release events only: a motion event fills another member of SDL's union, so
// HandlePointer passes kOther for it without calling this.
PointerButton ButtonOf(const SDL_Event& event) {
  if (event.button.button == SDL_BUTTON_LEFT) return PointerButton::kLeft;
  if (event.button.button == SDL_BUTTON_RIGHT) return PointerButton::kRight;
  return PointerButton::kOther;
}

}  // namespace

// The pacer and the speed choice start from the same rate, and ApplySpeed carries later changes
// from the choice to the pacer. There is no window until Open.
WindowFrame::WindowFrame(const WindowSettings& settings, SystemView system)
    : settings_(settings),
      system_(std::move(system)),
      pacer_(settings.frames_per_second),
      speed_(settings.frames_per_second) {}

// The window must go before the other members do. Its overlay and decoration sources call back
// into help_ and status_, which are declared after window_ and would otherwise be destroyed first.
WindowFrame::~WindowFrame() {
  Close();
}

// May be called again after Close: the video system is made once and kept, while what belongs to
// one window is reset here.
void WindowFrame::Open() {
  if (!video_) video_.emplace();
  std::string& title = title_.Compose();
  if (system_.title) system_.title(title);
  window_ = std::make_unique<PictureWindow>(title, settings_.aspect, settings_.fullscreen);
  title_.Changed();
  pointer_seen_ = false;
  help_shown_ = false;
  help_without_font_ = false;
  status_.Start(std::chrono::steady_clock::now());
  // A new window has no decoration source yet. UpdateStatus installs one only when visibility
  // differs from this flag, so a true left from the last window would keep the status display off
  // this one.
  decorated_ = false;
  UpdateStatus();
  CatchInterruptSignal();
}

// Does nothing without a window, so a second call, or the destructor after a call, is harmless.
// The capture is ended with a reason, which puts its result on standard error, since the title is
// about to vanish.
void WindowFrame::Close() {
  if (!window_) return;
  if (capture_.active()) EndCapture("the end of the run");
  RestoreInterruptSignal();
  window_.reset();
  SDL_PumpEvents();  // lets the desktop see the window go at once
}

// Paces even with no window open. The capture takes its frame before the sleep, from the same
// frame buffer that was just shown.
void WindowFrame::ShowAndPace() {
  if (window_) window_->Show(platform::FrameBuffer(), platform::PaletteRegisters());
  CaptureFrame();
  std::this_thread::sleep_until(pacer_.NextFrame(FramePacer::Clock::now()));
}

void WindowFrame::ShowPast() {
  if (window_) window_->Show(platform::FrameBuffer(), platform::PaletteRegisters());
  CaptureFrame();
  // 1000000 / 70 gives 14285 microseconds. The sleep starts after the drawing, so the time spent
  // on that is added to each frame; the pacer is not asked and its rate stays as it was.
  std::this_thread::sleep_for(std::chrono::microseconds(1000000 / kPastFramesPerSecond));
}

// The text goes two ways: to the status display, which fades it by its own timer, and to notice_,
// which the title shows until notice_until_. There is one slot, so a newer notice replaces an
// older one.
void WindowFrame::Notice(const std::string& text) {
  status_.Notice(text, std::chrono::steady_clock::now());
  notice_ = text;
  notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
}

// Empties SDL's queue on each call, and is also where a Ctrl+C becomes a request to quit. With a
// null sink the host keys and window events still work; only the system's share is dropped.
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
      case SDL_DROPFILE:
        // SDL gives the name to whoever takes the event, to free.
        if (event.drop.file != nullptr) {
          // The sink is handed a temporary string built from SDL's name, so the name can be freed
          // right after; a sink that keeps the path must copy it.
          if (sink != nullptr && window_) sink->FileDropped(event.drop.file);
          SDL_free(event.drop.file);
        }
        break;
      default:
        break;
    }
  }
}

void WindowFrame::HandleKey(const SDL_Event& event, EventSink* sink) {
  const SDL_Scancode scancode = event.key.keysym.scancode;
  if (scancode == SDL_SCANCODE_F8 || scancode == SDL_SCANCODE_F9) {
    // Held down, the key repeats, and the repeats are dropped here: the sink gets one down and one
    // up for each hold.
    if (sink != nullptr && window_ && event.key.repeat == 0) {
      sink->TravelKey(scancode == SDL_SCANCODE_F8, event.type == SDL_KEYDOWN);
    }
    return;
  }
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12 || scancode == SDL_SCANCODE_F2 ||
      scancode == SDL_SCANCODE_F1 || (scancode >= SDL_SCANCODE_F3 && scancode <= SDL_SCANCODE_F7) ||
      scancode == SDL_SCANCODE_F10) {
    // The only check that a window exists before HandleHostKey, which uses window_ without
    // looking.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && window_) {
      HandleHostKey(scancode, sink);
    }
    // The release of F7 is taken even with no window, so that the pace cannot stay unpaced after
    // the key is up.
    if (event.type == SDL_KEYUP && scancode == SDL_SCANCODE_F7 &&
        speed_.Key(SpeedChoice::HostKey::kUnpacedWhileHeld, false, false)) {
      ApplySpeed(sink);
    }
    // Presses, repeats and releases all stop here, so the system never gets half of a host key.
    return;
  }
  if (sink != nullptr) sink->Key(event);
}

void WindowFrame::HandleHostKey(int scancode, EventSink* sink) {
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
    case SDL_SCANCODE_F3:
      status_.ToggleLine();
      break;
    case SDL_SCANCODE_F4:
      status_.ToggleMarker();
      break;
    case SDL_SCANCODE_F5:
      if (speed_.Key(SpeedChoice::HostKey::kSlower, true, false)) ApplySpeed(sink);
      break;
    case SDL_SCANCODE_F6:
      if (speed_.Key(SpeedChoice::HostKey::kFaster, true, false)) ApplySpeed(sink);
      break;
    case SDL_SCANCODE_F7:
      if (speed_.Key(SpeedChoice::HostKey::kUnpacedWhileHeld, true, false)) ApplySpeed(sink);
      break;
    case SDL_SCANCODE_F10:
      ToggleCapture();
      break;
    default:
      break;
  }
}

void WindowFrame::ToggleCapture() {
  if (capture_.active()) {
    EndCapture("");
    return;
  }
  // A capture that runs says so in the title for as long as it runs.
  const std::string refused = capture_.Start({"", std::time(nullptr)});
  // An empty string means the capture started; otherwise it is the reason it did not.
  if (refused.empty()) return;
  notice_ = "capture not started: " + refused;
  std::fprintf(stderr, "trickleworks: %s\n", notice_.c_str());
  notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
}

// The picture as the window shows it now, when the capture takes one.
void WindowFrame::CaptureFrame() {
  if (!capture_.active()) return;
  // True means the capture is to end now, without F10.
  if (capture_.Frame(platform::FrameBuffer(), platform::PaletteRegisters(),
                     pacer_.frames_per_second(), std::chrono::steady_clock::now())) {
    EndCapture(capture_.limit_reached());
  }
}

// why: empty for F10; else what ended it, which the title and standard error
// say, since nobody asked for the end.
void WindowFrame::EndCapture(const std::string& why) {
  const SavedFile saved = capture_.Stop(std::chrono::steady_clock::now());
  if (why.empty()) {
    Announce("capture", saved);
    return;
  }
  // With why "the end of the run", the title reads "capture ended at the end of the run, saved as"
  // and the name.
  const std::string what = "capture ended at " + why + ",";
  Announce(what.c_str(), saved);
  // Announce has already written a failure to standard error, so only a success is written here:
  // one line either way.
  if (saved.error.empty()) std::fprintf(stderr, "trickleworks: %s\n", notice_.c_str());
}

// Call after speed_ has taken the key or let go, as the rate is read back from it.
void WindowFrame::ApplySpeed(EventSink* sink) {
  const int speed = speed_.rate();
  pacer_.SetRate(speed);
  status_.SpeedChanged(speed, std::chrono::steady_clock::now());
  if (sink != nullptr) sink->SpeedChanged(speed);
}

// The window holds the status display's drawing only while there is
// something to draw, so a plain picture is drawn as before.
void WindowFrame::UpdateStatus(uint32_t frames_back) {
  if (!window_) return;
  const RunFlags flags = system_.flags ? system_.flags() : RunFlags{};
  const CursorPosition cursor = system_.cursor ? system_.cursor() : CursorPosition{};
  // Must come before Visible, which answers from the opacities this call stores.
  const bool changed = status_.Update(flags, pacer_.frames_per_second(), cursor,
                                      std::chrono::steady_clock::now(), frames_back);
  const bool visible = status_.Visible();
  // Installs or removes the source only when visibility flips; while it stays the same, a change
  // merely asks the window to draw again.
  if (visible != decorated_) {
    decorated_ = visible;
    window_->SetDecorations(
        visible ? DecorationSource([this](const Rect& area) { return status_.Decorations(area); })
                : DecorationSource());
  } else if (changed) {
    window_->DecorationsChanged();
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
    help_->Available();  // looks for the font now, so a bad choice is told at once
    // Inside the block that makes the overlay, so the complaint comes once and not at each F1.
    if (settings_.font_path && !help_->first_font_problem().empty()) ReportUnusableFont();
  }
  // help_ is null until the first F1; testing help_shown_ first keeps it from being used before
  // then.
  const bool drawn = help_shown_ && help_->Available();
  help_without_font_ = help_shown_ && !drawn;
  status_.Covered(drawn);
  window_->SetOverlay(drawn ? OverlaySource([this](int width, int height) {
    return help_->SurfaceFor(width, height);
  })
                            : OverlaySource());
}

// The font asked for cannot be had: said once, on standard error and in the
// title, and the help goes on with the usual font if there is one.
void WindowFrame::ReportUnusableFont() {
  // Needs settings_.font_path to be set, as it is dereferenced below; ToggleHelp checks that.
  const std::string& used = help_->font_used();
  std::fprintf(stderr, "trickleworks: TRICKLEWORKS_FONT=%s cannot be used: %s; %s%s\n",
               ShownText(*settings_.font_path).c_str(), help_->first_font_problem().c_str(),
               used.empty() ? "no other font was found" : "the help uses ",
               ShownText(used).c_str());
  notice_ = "F1 help: TRICKLEWORKS_FONT cannot be used: " + help_->first_font_problem();
  notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
}

void WindowFrame::HandlePointer(const SDL_Event& event, EventSink* sink) {
  if (!window_) return;
  const bool motion = event.type == SDL_MOUSEMOTION;
  const int x = motion ? event.motion.x : event.button.x;
  const int y = motion ? event.motion.y : event.button.y;
  const Rect area = window_->PictureArea();
  const auto under = PixelUnder(area, x, y);
  // The desktop's pointer is hidden over the picture and shown on the borders around it, whether
  // or not there is a sink.
  window_->ShowPointer(!under.has_value());
  if (sink == nullptr) return;
  // Where the pointer happens to rest when the window appears is no move:
  // the cursor starts where the set-up put it.
  const bool first_sight = !pointer_seen_;
  pointer_seen_ = true;
  // Only a motion is swallowed: a first event that is a click goes through, and counts as the
  // first sight too.
  if (motion && first_sight) return;
  const PointerEvent kind = motion                              ? PointerEvent::kMove
                            : event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::kPress
                                                                : PointerEvent::kRelease;
  // The nearest pixel is passed even when none is under the pointer, so a button let go on the
  // border still has a position.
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
      // The release of a held F7 may go to another window, so losing the focus ends the hold as
      // well.
      if (speed_.LetGo()) ApplySpeed(sink);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // HandlePointer may have hidden the pointer over the picture, and no motion follows once it
      // has left.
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

// Composes the whole title on each call, in a fixed order: the system's part, the speed, the time
// back, the notice, the capture, the missing font.
void WindowFrame::UpdateTitle(uint32_t frames_back) {
  if (!window_ || !system_.title) return;
  std::string& title = title_.Compose();
  system_.title(title);
  title += " - ";
  AppendSpeed(title, pacer_.frames_per_second());
  if (frames_back > 0) {
    title += " - ";
    AppendTimeBack(title, frames_back);
  }
  // An expired notice is not cleared, only no longer appended.
  if (!notice_.empty() && std::chrono::steady_clock::now() < notice_until_) {
    title += " - ";
    title += notice_;
  }
  if (capture_.active()) title += " - capturing (F10 ends it)";
  if (help_without_font_) title += kNoHelpFont;
  // The window is told only when the text differs from what it shows.
  if (title_.Changed()) window_->SetTitle(title_.shown().c_str());
}

}  // namespace tw::hosts
