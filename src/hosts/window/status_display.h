// SPDX-License-Identifier: MIT
// What the window shows over the picture about the run: the status line
// (the count, the modes, the speed), a brief notice when something changed,
// and the marker's ring around the cursor's pixel. The line shows for the
// first seconds of a run and after every change, then fades. F3 turns what
// is seen over: a line that shows goes off with the notices (and stays off),
// one that does not (faded, or off) comes on to stay. F4 the ring. Drawn in
// the built-in font, so no font file is needed. None of it is ever part of the picture (the
// screenshot and the saved scene are made from the frame buffer).
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "hosts/common/fade_timer.h"
#include "hosts/common/marker_ring.h"
#include "hosts/common/run_flags.h"
#include "hosts/common/status_texts.h"
#include "hosts/common/system_view.h"
#include "hosts/common/text_picture.h"
#include "hosts/window/picture_window.h"

struct SDL_Surface;

namespace tw::hosts {

class StatusDisplay {
 public:
  using Clock = FadeTimer::Clock;

  StatusDisplay();
  ~StatusDisplay();
  StatusDisplay(const StatusDisplay&) = delete;
  StatusDisplay& operator=(const StatusDisplay&) = delete;

  // A run's graphics begin: the line shows for its first seconds.
  void Start(Clock::time_point now);
  // The state as it is now; a change of the flags shows the line and a
  // notice of what changed. Returns whether what is drawn over the picture
  // looks different from the last time, so the window must draw again.
  // frames_back: how far back in the run the picture is (0: the present);
  // the line says it, and shows while it is not 0.
  bool Update(const RunFlags& flags, int frames_per_second, CursorPosition cursor,
              Clock::time_point now, uint32_t frames_back = 0);
  // The host changed the speed: a notice says so, with the line.
  void SpeedChanged(int frames_per_second, Clock::time_point now);
  // The host says what it did (going back in the run, a new branch).
  void Notice(std::string_view text, Clock::time_point now) { ShowNotice(text, now); }
  void ToggleLine();    // F3: off when it shows, else on to stay
  void ToggleMarker();  // F4
  // F1's table is over the picture: the line and the notices, which would be
  // drawn over its text, give way until it goes (the ring stays).
  void Covered(bool covered) {
    covered_ = covered;
    redraw_ = true;
  }

  // Whether anything is drawn over the picture at all.
  bool Visible() const;
  // What to draw, for the picture area given.
  PictureDecorations Decorations(const Rect& area);

 private:
  void ShowNotice(std::string_view text, Clock::time_point now);
  void PlaceLabels(const Rect& area);
  void PlaceRing(const Rect& area);

  TextPicture line_picture_;
  TextPicture notice_picture_;
  SDL_Surface* line_surface_ = nullptr;
  SDL_Surface* notice_surface_ = nullptr;
  FadeTimer line_fade_;
  FadeTimer notice_fade_;
  StatusTexts texts_{"F1 keys"};
  bool marker_shown_ = false;
  bool off_ = false;  // F3 took the line and the notices off
  bool covered_ = false;
  bool redraw_ = false;  // something changed that the opacities do not show
  CursorPosition cursor_{};
  uint8_t line_opacity_ = 0;
  uint8_t notice_opacity_ = 0;
  uint32_t line_version_ = 1;
  uint32_t notice_version_ = 1;
  std::array<PictureLabel, 2> labels_{};
  std::size_t label_count_ = 0;
  RingPoints light_{};
  RingPoints dark_{};
  std::size_t light_count_ = 0;
  std::size_t dark_count_ = 0;
};

}  // namespace tw::hosts
