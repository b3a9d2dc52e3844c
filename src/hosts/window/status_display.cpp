// SPDX-License-Identifier: MIT
#include "hosts/window/status_display.h"

#include <SDL.h>

#include <algorithm>

namespace tw::hosts {
namespace {

using std::chrono::milliseconds;

constexpr auto kLineHold = milliseconds(4000);
constexpr auto kLineFade = milliseconds(1000);
constexpr auto kNoticeHold = milliseconds(1500);
constexpr auto kNoticeFade = milliseconds(500);
constexpr int kLargestTextScale = 3;

// A surface over the picture's own buffer, which the drawing of a new text
// fills: no allocation after this.
SDL_Surface* SurfaceOver(TextPicture& picture) {
  return SDL_CreateRGBSurfaceWithFormatFrom(
      picture.pixels(), kTextPictureWidth, kTextPictureHeight, 32,
      kTextPictureWidth * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
}

// The largest whole scale, up to kLargestTextScale, that keeps a text of
// this width inside the area with a margin; about a line in 30 of its
// height, as the original's own text was.
int TextScale(const Rect& area, int text_width) {
  if (text_width <= 0) return 1;
  const int by_height = area.h / (kTextPictureHeight * 20);
  const int by_width = (area.w - 8) / text_width;
  return std::clamp(std::min(by_height, by_width), 1, kLargestTextScale);
}

}  // namespace

StatusDisplay::StatusDisplay()
    : line_surface_(SurfaceOver(line_picture_)),
      notice_surface_(SurfaceOver(notice_picture_)),
      line_fade_(kLineHold, kLineFade),
      notice_fade_(kNoticeHold, kNoticeFade) {}

StatusDisplay::~StatusDisplay() {
  if (line_surface_ != nullptr) SDL_FreeSurface(line_surface_);
  if (notice_surface_ != nullptr) SDL_FreeSurface(notice_surface_);
}

void StatusDisplay::Start(Clock::time_point now) {
  texts_.Start();
  notice_fade_.Hide();
  line_fade_.ShowFrom(now);
}

bool StatusDisplay::Update(const RunFlags& flags, int frames_per_second, CursorPosition cursor,
                           Clock::time_point now, uint32_t frames_back) {
  bool changed = redraw_;
  redraw_ = false;
  const StatusTexts::Changes texts = texts_.Update(flags, frames_per_second, frames_back);
  if (frames_back > 0) line_fade_.ShowFrom(now);
  if (texts.notice) ShowNotice(texts_.notice(), now);
  if (texts.line && line_picture_.Draw(texts_.line())) {
    ++line_version_;
    changed = changed || line_opacity_ > 0;
  }
  changed = changed || redraw_;
  redraw_ = false;
  const bool hidden = off_ || covered_;
  const uint8_t line_opacity = hidden ? 0 : line_fade_.Opacity(now);
  const uint8_t notice_opacity = hidden ? 0 : notice_fade_.Opacity(now);
  if (line_opacity != line_opacity_ || notice_opacity != notice_opacity_) changed = true;
  line_opacity_ = line_opacity;
  notice_opacity_ = notice_opacity;
  if (marker_shown_ && (cursor.x != cursor_.x || cursor.y != cursor_.y)) changed = true;
  cursor_ = cursor;
  return changed;
}

void StatusDisplay::SpeedChanged(int frames_per_second, Clock::time_point now) {
  texts_.SpeedChanged(frames_per_second);
  ShowNotice(texts_.notice(), now);
}

void StatusDisplay::ShowNotice(std::string_view text, Clock::time_point now) {
  if (notice_picture_.Draw(text)) ++notice_version_;
  redraw_ = true;
  notice_fade_.ShowFrom(now);
  line_fade_.ShowFrom(now);
}

void StatusDisplay::ToggleMarker() {
  marker_shown_ = !marker_shown_;
  redraw_ = true;
}

// By what the person sees (the opacity the last update drew): a line that
// has faded is brought back, not taken off unseen.
void StatusDisplay::ToggleLine() {
  off_ = line_opacity_ > 0;
  line_fade_.SetPinned(!off_);
  if (off_) {
    line_fade_.Hide();
    notice_fade_.Hide();
  }
  redraw_ = true;
}

bool StatusDisplay::Visible() const {
  return marker_shown_ || line_opacity_ > 0 || notice_opacity_ > 0;
}

PictureDecorations StatusDisplay::Decorations(const Rect& area) {
  PlaceLabels(area);
  PlaceRing(area);
  return {
      {labels_.data(), label_count_}, {light_.data(), light_count_}, {dark_.data(), dark_count_}};
}

void StatusDisplay::PlaceLabels(const Rect& area) {
  label_count_ = 0;
  const int margin = std::max(2, area.h / 100);
  if (line_opacity_ > 0 && line_picture_.width() > 0) {
    // Along the bottom of the picture, where the walls' frame is.
    const int scale = TextScale(area, line_picture_.width());
    const int w = line_picture_.width() * scale;
    const int h = kTextPictureHeight * scale;
    labels_[label_count_++] = {line_surface_,
                               line_version_,
                               line_picture_.width(),
                               kTextPictureHeight,
                               {area.x + margin, area.y + area.h - margin - h, w, h},
                               line_opacity_};
  }
  if (notice_opacity_ > 0 && notice_picture_.width() > 0) {
    // Centred near the top, larger: it is read at a glance.
    const int scale = std::min(kLargestTextScale + 1, TextScale(area, notice_picture_.width()) + 1);
    const int w = std::min(notice_picture_.width() * scale, area.w);
    const int h = kTextPictureHeight * scale;
    labels_[label_count_++] = {notice_surface_,
                               notice_version_,
                               w / scale,
                               kTextPictureHeight,
                               {area.x + (area.w - w) / 2, area.y + margin * 4, w, h},
                               notice_opacity_};
  }
}

void StatusDisplay::PlaceRing(const Rect& area) {
  light_count_ = 0;
  dark_count_ = 0;
  if (!marker_shown_) return;
  // The centre of the cursor's pixel, as the window scales the picture.
  const int x =
      area.x + static_cast<int>((int64_t{cursor_.x} * 2 + 1) * area.w / (2 * kScreenWidth));
  const int y =
      area.y + static_cast<int>((int64_t{cursor_.y} * 2 + 1) * area.h / (2 * kScreenHeight));
  const int radius = std::clamp(area.w / kScreenWidth * 4, 5, kLargestRing - 1);
  light_count_ = RingAround(x, y, radius, light_);
  dark_count_ = RingAround(x, y, radius + 1, dark_);
}

}  // namespace tw::hosts
