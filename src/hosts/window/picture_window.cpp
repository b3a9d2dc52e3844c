// SPDX-License-Identifier: MIT
#include "hosts/window/picture_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "hosts/common/colour_widening.h"
#include "hosts/common/picture_scaler.h"

namespace tw::hosts {
namespace {

constexpr int kAssumedRefreshRate = 60;

[[noreturn]] void Unavailable(const char* what) {
  throw WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

Size StartingSize(Aspect aspect) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return StartingWindowSize(kScreenWidth * 2, kFourByThreeHeight * 2, aspect);
  }
  return StartingWindowSize(usable.w, usable.h, aspect);
}

std::chrono::steady_clock::duration RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int rate = kAssumedRefreshRate;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
         rate;
}

uint32_t Colour(const uint8_t* palette_registers, uint8_t index) {
  const uint8_t* entry = palette_registers + 3 * std::size_t{index};
  return 0xFF000000u | uint32_t{WidenComponent(entry[0])} << 16 |
         uint32_t{WidenComponent(entry[1])} << 8 | uint32_t{WidenComponent(entry[2])};
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display answers; those count as no display unless asked for by name.
// A box of this size centred in the area, cut to it.
SDL_Rect CentredIn(const Rect& area, int width, int height) {
  const int w = std::min(width, area.w);
  const int h = std::min(height, area.h);
  return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

bool ShowsNothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

// OpenGL drawn by the processor (llvmpipe and its kin, as on a virtual X
// server) costs far more than SDL's plain software drawing.
bool DrawsWithoutGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned name);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view renderer_name(name);
  return renderer_name.find("llvmpipe") != std::string_view::npos ||
         renderer_name.find("softpipe") != std::string_view::npos ||
         renderer_name.find("Software") != std::string_view::npos;
}

// Whether a GPU may be there to draw with. Linux gives every GPU a render
// node; without one, asking for OpenGL would only load a software
// rasteriser (a tenth of a second of start-up) to learn that it is one.
bool MayHaveGpu() {
#if defined(__linux__)
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// The desktop's own renderer when it has a GPU behind it (or the one named in
// SDL_RENDER_DRIVER); none when only the processor would draw it.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (!Set("SDL_RENDER_DRIVER") && !MayHaveGpu()) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr && !Set("SDL_RENDER_DRIVER") && DrawsWithoutGpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  return renderer;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Without a GPU the picture is scaled straight into the window's own pixels,
// which costs a fraction of SDL's general software stretching.
bool CanDrawOnWindowSurface(SDL_Window* window) {
  // The window's own pixels, not a GL texture standing in for them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && surface->format->BytesPerPixel == 4;
}

}  // namespace

VideoSystem::VideoSystem() {
  // The window takes Ctrl+C itself while it is open; SDL must not turn it
  // into a quit request at the console prompt.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool driver_chosen = Set("SDL_VIDEODRIVER");
  // Only the kind of display the session names is asked, so the others do
  // not fill standard error with their complaints: X11 for DISPLAY alone,
  // the console's own display when there is no desktop session at all.
  if (!driver_chosen && !Set("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, Set("DISPLAY") ? "x11" : "KMSDRM");
  }
  // Without a session bus SDL's input-method support would have D-Bus start
  // one (dbus-launch, tens of milliseconds) that nothing listens on; keys are
  // read by position here, so no input method is wanted.
  if (!Set("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw WindowUnavailable(std::string("no display found: ") + SDL_GetError());
  }
  if (!driver_chosen && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw WindowUnavailable("no display found: neither DISPLAY nor WAYLAND_DISPLAY answers");
  }
}

VideoSystem::~VideoSystem() {
  SDL_Quit();
}

PictureWindow::PictureWindow(const std::string& title, Aspect aspect, bool fullscreen)
    : aspect_(aspect) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const Size size = StartingSize(aspect);
  const Uint32 flags = Uint32{SDL_WINDOW_RESIZABLE} |
                       (fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, flags);
  if (window_ == nullptr) Unavailable("cannot open a window");
  renderer_ = CreateRenderer(window_);
  if (renderer_ == nullptr && CanDrawOnWindowSurface(window_)) {
    draws_on_window_surface_ = true;
  } else {
    if (renderer_ == nullptr) renderer_ = CreateSoftwareRenderer(window_);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
    }
    if (texture_ == nullptr) {
      const std::string error = std::string("cannot draw in a window: ") + SDL_GetError();
      if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
      SDL_DestroyWindow(window_);
      throw WindowUnavailable(error);
    }
  }
  refresh_period_ = RefreshPeriod(window_);
  SDL_StopTextInput();  // keys are read by position; no text composition
}

PictureWindow::~PictureWindow() {
  SDL_ShowCursor(SDL_ENABLE);
  if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
  for (const LabelTexture& label : label_textures_) {
    if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
  }
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void PictureWindow::Show(const uint8_t* frame_buffer, const uint8_t* palette_registers) {
  const auto now = std::chrono::steady_clock::now();
  if (now - last_shown_ < refresh_period_) return;
  // With a renderer every drawing is whole, decorations and all.
  const bool everything = redraw_ || (decorations_changed_ && !draws_on_window_surface_);
  const ChangedRows rows = TakeChangedRows(frame_buffer, palette_registers, everything, shown_,
                                           draws_on_window_surface_ ? &runs_ : nullptr);
  if (!rows.any && !decorations_changed_) return;
  last_shown_ = now;
  redraw_ = false;
  if (draws_on_window_surface_) {
    // What could not be drawn now is drawn whole next time; under an overlay
    // every drawing is whole, so the overlay stays on top.
    if (!DrawOnWindowSurface(rows, everything || overlay_)) redraw_ = true;
  } else {
    DrawWithRenderer(rows);
  }
  decorations_changed_ = false;
}

namespace {

// Runs of consecutive changed rows, each as a part of the picture from the
// first to the last column any of its rows changed.
template <typename Run>
void ForEachChangedPart(const ChangedRows& rows, Run run) {
  int y = 0;
  while (y < kScreenHeight) {
    if (!rows.Changed(y)) {
      ++y;
      continue;
    }
    PicturePart part{y, y, kScreenWidth, -1};
    for (; y < kScreenHeight && rows.Changed(y); ++y) {
      part.last_row = y;
      part.first_column = std::min<int>(part.first_column, rows.first[static_cast<std::size_t>(y)]);
      part.last_column = std::max<int>(part.last_column, rows.last[static_cast<std::size_t>(y)]);
    }
    run(part);
  }
}

}  // namespace

void PictureWindow::DrawWithRenderer(const ChangedRows& rows) {
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = Colour(shown_.palette.data(), static_cast<uint8_t>(i));
  }
  ForEachChangedPart(rows, [&](const PicturePart& part) {
    const auto begin = static_cast<std::size_t>(part.first_row * kScreenWidth);
    // The rest of each row is as converted before; the band goes whole.
    for (int y = part.first_row; y <= part.last_row; ++y) {
      const auto row = static_cast<std::size_t>(y * kScreenWidth);
      const auto first = static_cast<std::size_t>(rows.first[static_cast<std::size_t>(y)]);
      const auto last = static_cast<std::size_t>(rows.last[static_cast<std::size_t>(y)]);
      for (std::size_t k = row + first; k <= row + last; ++k) pixels_[k] = colours[shown_.frame[k]];
    }
    const SDL_Rect band{0, part.first_row, kScreenWidth, part.last_row - part.first_row + 1};
    SDL_UpdateTexture(texture_, &band, pixels_.data() + begin, kScreenWidth * sizeof(uint32_t));
  });
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Rect area = FitPicture(width, height, aspect_);
  const SDL_Rect target{area.x, area.y, area.w, area.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  DrawOverlayWithRenderer(area);
  DrawDecorationsWithRenderer(area);
  SDL_RenderPresent(renderer_);
}

void PictureWindow::DrawOverlayWithRenderer(const Rect& area) {
  SDL_Surface* overlay = overlay_ ? overlay_(area.w, area.h) : nullptr;
  if (overlay == nullptr) return;
  if (overlay != overlay_texture_of_) {
    if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
    overlay_texture_ = SDL_CreateTextureFromSurface(renderer_, overlay);
    overlay_texture_of_ = overlay_texture_ != nullptr ? overlay : nullptr;
    if (overlay_texture_ == nullptr) return;
    SDL_SetTextureBlendMode(overlay_texture_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect place = CentredIn(area, overlay->w, overlay->h);
  const SDL_Rect part{0, 0, place.w, place.h};
  SDL_RenderCopy(renderer_, overlay_texture_, &part, &place);
}

void PictureWindow::DrawOverlayOnSurface(SDL_Surface* target, const Rect& area) {
  SDL_Surface* overlay = overlay_ ? overlay_(area.w, area.h) : nullptr;
  if (overlay == nullptr) return;
  SDL_Rect place = CentredIn(area, overlay->w, overlay->h);
  SDL_Rect part{0, 0, place.w, place.h};
  SDL_BlitSurface(overlay, &part, target, &place);
}

namespace {

// Where the decorations are drawn: each label's place and the box around
// the ring's points.
DecorationRects WhereDrawn(const PictureDecorations& drawn) {
  DecorationRects rects;
  for (const PictureLabel& label : drawn.labels) {
    if (label.surface == nullptr || label.opacity == 0 || label.w <= 0) continue;
    rects.Add(label.place);
  }
  Rect ring{};
  for (const std::span<const RingPoint> points : {drawn.dark, drawn.light}) {
    for (const RingPoint& point : points) ring = Union(ring, Rect{point.x, point.y, 1, 1});
  }
  rects.Add(ring);
  return rects;
}

}  // namespace

bool PictureWindow::DrawOnWindowSurface(const ChangedRows& rows, bool everything) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  const Rect area = FitPicture(surface->w, surface->h, aspect_);
  if (surface != bars_drawn_on_ || !(area == bars_drawn_for_)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    bars_drawn_on_ = surface;
    bars_drawn_for_ = area;
    everything = true;
  }
  // Only the entries the palette changed (the glow's one a frame) are
  // mapped again, all of them for a surface of another format.
  const bool new_format = surface->format->format != colours_format_;
  colours_format_ = surface->format->format;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const uint8_t* entry = shown_.palette.data() + 3 * i;
    uint8_t* mapped = colours_of_.data() + 3 * i;
    if (!new_format && std::memcmp(entry, mapped, 3) == 0) continue;
    std::memcpy(mapped, entry, 3);
    colours_[i] = SDL_MapRGB(surface->format, WidenComponent(entry[0]), WidenComponent(entry[1]),
                             WidenComponent(entry[2]));
  }
  const PixelColours& colours = colours_;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* const pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  band_count_ = 0;
  if (everything) {
    ScalePicture(shown_.frame.data(), colours, area, pixels, pitch);
  } else {
    ScaleChangedRuns(rows, colours, area, pixels, pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (everything) {
    DrawOverlayOnSurface(surface, area);
    const PictureDecorations drawn = decorations_ ? decorations_(area) : PictureDecorations{};
    DrawDecorationsOnSurface(surface, drawn);
    decorated_ = WhereDrawn(drawn);
    SDL_UpdateWindowSurface(window_);
    return true;
  }
  if (decorations_ || decorated_.count > 0) {
    RedrawDecorationsOnSurface(surface, colours, area, decorations_changed_);
  }
  if (band_count_ > 0) {
    // Only the parts of the window that show changed pixels go to the screen.
    std::array<SDL_Rect, kMostBands> sent{};
    for (std::size_t i = 0; i < band_count_; ++i) {
      const Rect& band = bands_[i];
      sent[i] = {band.x, band.y, band.w, band.h};
    }
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(band_count_));
  }
  return true;
}

void PictureWindow::ScaleChangedRuns(const ChangedRows& rows, const PixelColours& colours,
                                     const Rect& area, uint32_t* pixels, int pitch) {
  run_scaler_.SetArea(area);
  std::size_t next_run = 0;
  ForEachChangedPart(rows, [&](const PicturePart& part) {
    // Only the pixels that look different are scaled, run by run: a pouring
    // stream or moving gas changes a few pixels of each row. The window is
    // sent the part whole. Between the runs the window rows of a picture row
    // are copies of one another, but where a decoration lies over them; the
    // decorations are drawn again wherever a band meets one.
    Rect band{};
    while (next_run < runs_.count && runs_.runs[next_run].row <= part.last_row) {
      std::size_t end = next_run + 1;
      while (end < runs_.count && runs_.runs[end].row == runs_.runs[next_run].row) ++end;
      const std::span<const ChangedRun> row_runs(runs_.runs.data() + next_run, end - next_run);
      band = Union(band,
                   run_scaler_.ScaleRowRuns(shown_.frame.data(), colours, pixels, pitch, row_runs));
      next_run = end;
    }
    if (!IsEmpty(band)) bands_[band_count_++] = band;
  });
}

void PictureWindow::RedrawDecorationsOnSurface(SDL_Surface* surface, const PixelColours& colours,
                                               const Rect& area, bool changed) {
  PictureDecorations drawn{};
  if (decorations_) drawn = decorations_(area);
  const DecorationRects now = WhereDrawn(drawn);
  const Repair repair =
      RepairUnder(decorated_, now, std::span<const Rect>(bands_.data(), band_count_), changed,
                  Rect{0, 0, surface->w, surface->h});
  decorated_ = now;
  if (repair.count == 0) return;
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  for (const Rect& part : repair.all()) {
    SDL_Rect bars{part.x, part.y, part.w, part.h};
    SDL_FillRect(surface, &bars, black);  // what lies outside the picture
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  auto* const pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  for (const Rect& part : repair.all()) {
    if (const auto under = PartShowing(area, part)) {
      ScalePicturePart(shown_.frame.data(), colours, area, pixels, pitch, *under);
    }
    bands_[band_count_++] = part;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  DrawDecorationsOnSurface(surface, drawn);
}

void PictureWindow::SetOverlay(OverlaySource source) {
  overlay_ = std::move(source);
  redraw_ = true;
}

void PictureWindow::SetDecorations(DecorationSource source) {
  decorations_ = std::move(source);
  redraw_ = true;
}

void PictureWindow::DrawDecorationsWithRenderer(const Rect& area) {
  if (!decorations_) return;
  const PictureDecorations drawn = decorations_(area);
  for (std::size_t i = 0; i < drawn.labels.size() && i < kLabelTextures; ++i) {
    const PictureLabel& label = drawn.labels[i];
    if (label.surface == nullptr || label.opacity == 0 || label.w <= 0) continue;
    LabelTexture& made = label_textures_[i];
    if (made.of != label.surface) {
      if (made.texture != nullptr) SDL_DestroyTexture(made.texture);
      made.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            label.surface->w, label.surface->h);
      made.of = made.texture != nullptr ? label.surface : nullptr;
      if (made.texture == nullptr) continue;
      SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
      made.version = label.version - 1;
    }
    if (made.version != label.version) {
      SDL_UpdateTexture(made.texture, nullptr, label.surface->pixels, label.surface->pitch);
      made.version = label.version;
    }
    SDL_SetTextureAlphaMod(made.texture, label.opacity);
    const SDL_Rect part{0, 0, label.w, label.h};
    const SDL_Rect place{label.place.x, label.place.y, label.place.w, label.place.h};
    SDL_RenderCopy(renderer_, made.texture, &part, &place);
  }
  const auto points = [this](std::span<const RingPoint> ring, Uint8 level) {
    SDL_SetRenderDrawColor(renderer_, level, level, level, 255);
    for (const RingPoint& point : ring) SDL_RenderDrawPoint(renderer_, point.x, point.y);
  };
  points(drawn.dark, 0);
  points(drawn.light, 255);
}

void PictureWindow::DrawDecorationsOnSurface(SDL_Surface* target, const PictureDecorations& drawn) {
  for (const PictureLabel& label : drawn.labels) {
    if (label.surface == nullptr || label.opacity == 0 || label.w <= 0) continue;
    SDL_SetSurfaceBlendMode(label.surface, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(label.surface, label.opacity);
    SDL_Rect part{0, 0, label.w, label.h};
    SDL_Rect place{label.place.x, label.place.y, label.place.w, label.place.h};
    SDL_BlitScaled(label.surface, &part, target, &place);
  }
  const auto points = [target](std::span<const RingPoint> ring, Uint8 level) {
    const Uint32 colour = SDL_MapRGB(target->format, level, level, level);
    for (const RingPoint& point : ring) {
      SDL_Rect dot{point.x, point.y, 1, 1};  // cut to the surface by SDL
      SDL_FillRect(target, &dot, colour);
    }
  };
  points(drawn.dark, 0);
  points(drawn.light, 255);
}

void PictureWindow::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0u : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
  redraw_ = true;
}

void PictureWindow::SetTitle(const char* title) {
  SDL_SetWindowTitle(window_, title);
}

Rect PictureWindow::PictureArea() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return FitPicture(width, height, aspect_);
}

void PictureWindow::ShowPointer(bool shown) {
  if (shown == pointer_shown_) return;
  pointer_shown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t PictureWindow::id() const {
  return SDL_GetWindowID(window_);
}

}  // namespace tw::hosts
