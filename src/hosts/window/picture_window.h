// SPDX-License-Identifier: MIT
// The SDL window that shows the display: the 64000-byte frame buffer through
// the 256 palette registers, scaled with nearest-neighbour sampling into the
// picture's shape, centred with black bars.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "hosts/common/changed_rows.h"
#include "hosts/common/decoration_repair.h"
#include "hosts/common/marker_ring.h"
#include "hosts/common/picture_layout.h"
#include "hosts/common/picture_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace tw::hosts {

// No window can be had on this desktop (or there is no desktop at all).
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// SDL's video for the life of the object; throws WindowUnavailable.
class VideoSystem {
 public:
  VideoSystem();
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

// Something drawn centred over the picture: a surface with alpha made for a
// picture area of the size given, the same surface while that size stays
// (a new one comes at a new address), or null for nothing.
using OverlaySource = std::function<SDL_Surface*(int width, int height)>;

// What the host draws over the picture besides the overlay, never part of
// the picture itself: labels (surfaces with alpha, their top-left part of
// the size given scaled into place, with an opacity) and the marker's ring,
// light points inside dark ones so that it shows on any colour. All in the
// window's coordinates.
struct PictureLabel {
  SDL_Surface* surface = nullptr;
  uint32_t version = 0;  // changes whenever the surface's pixels do
  int w = 0;             // the part of the surface drawn
  int h = 0;
  Rect place{};
  uint8_t opacity = 255;
};
struct PictureDecorations {
  std::span<const PictureLabel> labels;
  std::span<const RingPoint> light;
  std::span<const RingPoint> dark;
};
// Asked at every drawing, for the picture area given.
using DecorationSource = std::function<PictureDecorations(const Rect& area)>;

class PictureWindow {
 public:
  PictureWindow(const std::string& title, Aspect aspect, bool fullscreen);  // throws
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Shows what changed of the display, or all of it when the window needs
  // redrawing, but no more often than the screen refreshes.
  void Show(const uint8_t* frame_buffer, const uint8_t* palette_registers);
  void NeedsRedraw() { redraw_ = true; }
  // What the decoration source gives looks different: drawn again with what
  // changed of the picture.
  void DecorationsChanged() { decorations_changed_ = true; }

  // An empty source takes the overlay away.
  void SetOverlay(OverlaySource source);
  // An empty source draws nothing; call NeedsRedraw when what it gives changes.
  void SetDecorations(DecorationSource source);

  void ToggleFullscreen();
  void SetTitle(const char* title);
  // Where the picture is, in the window's coordinates (those of the pointer).
  Rect PictureArea() const;
  // The desktop's pointer is hidden over the picture and shown elsewhere.
  void ShowPointer(bool shown);
  uint32_t id() const;

 private:
  void DrawWithRenderer(const ChangedRows& rows);
  // Returns false when the window's pixels could not be had.
  bool DrawOnWindowSurface(const ChangedRows& rows, bool everything);
  // The runs that changed into the window's pixels, and the bands of the
  // window they lie in into bands_.
  void ScaleChangedRuns(const ChangedRows& rows, const PixelColours& colours, const Rect& area,
                        uint32_t* pixels, int pitch);
  // The picture again where the decorations were and go, when they must be
  // drawn again, then the decorations; the parts drawn join bands_.
  void RedrawDecorationsOnSurface(SDL_Surface* surface, const PixelColours& colours,
                                  const Rect& area, bool changed);
  void DrawOverlayWithRenderer(const Rect& area);
  void DrawOverlayOnSurface(SDL_Surface* target, const Rect& area);
  void DrawDecorationsWithRenderer(const Rect& area);
  void DrawDecorationsOnSurface(SDL_Surface* target, const PictureDecorations& drawn);

  Aspect aspect_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Without a GPU: no renderer; the picture goes into the window's pixels,
  // and the bars are painted again only when the surface or layout changes.
  bool draws_on_window_surface_ = false;
  const SDL_Surface* bars_drawn_on_ = nullptr;
  Rect bars_drawn_for_{};
  OverlaySource overlay_;
  SDL_Texture* overlay_texture_ = nullptr;
  const SDL_Surface* overlay_texture_of_ = nullptr;  // the surface it was made from
  DecorationSource decorations_;
  static constexpr std::size_t kLabelTextures = 2;
  struct LabelTexture {
    SDL_Texture* texture = nullptr;
    const SDL_Surface* of = nullptr;
    uint32_t version = 0;
  };
  std::array<LabelTexture, kLabelTextures> label_textures_{};
  std::chrono::steady_clock::duration refresh_period_;
  std::chrono::steady_clock::time_point last_shown_{};
  bool redraw_ = true;
  bool decorations_changed_ = false;
  bool pointer_shown_ = true;
  ShownPicture shown_;
  // Drawing on the window surface: what changed, the bands of the window
  // sent to the screen, and where decorations were drawn.
  ChangedRuns runs_;
  RunScaler run_scaler_;
  static constexpr std::size_t kMostBands = kScreenHeight + 2 * DecorationRects::kMost;
  std::array<Rect, kMostBands> bands_{};
  std::size_t band_count_ = 0;
  DecorationRects decorated_;
  // The window's pixel value of each palette entry, and the registers and
  // pixel format it was worked out for.
  PixelColours colours_{};
  std::array<uint8_t, 768> colours_of_{};
  uint32_t colours_format_ = 0;
  std::array<uint32_t, kScreenWidth * kScreenHeight> pixels_{};
};

}  // namespace tw::hosts
