// SPDX-License-Identifier: MIT
#include "hosts/window/help_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>

#include "hosts/common/font_file.h"
#include "hosts/window/key_help_table.h"

namespace tw::hosts {
namespace {

// Draws the key table into one SDL surface and keeps it until the picture area changes size.
// SurfaceFor first has Available start SDL_ttf and open the first font that works, then lays the
// table out through Measure and paints it through DrawText. Both set the one shared font's size
// and style through UseFont, so text is drawn as it was measured. The overlay owns the surface and
// frees it, so callers must not.
constexpr SDL_Color kHeadingColour{255, 255, 255, 255};
constexpr SDL_Color kKeyColour{255, 200, 80, 255};  // the fire colours' orange
constexpr SDL_Color kActionColour{230, 230, 230, 255};
constexpr Uint8 kBoxOpacity = 210;  // the picture still shows through

int StyleOf(HelpText kind) {
  return kind == HelpText::kAction ? TTF_STYLE_NORMAL : TTF_STYLE_BOLD;
}

SDL_Color ColourOf(HelpText kind) {
  switch (kind) {
    case HelpText::kHeading:
      return kHeadingColour;
    case HelpText::kKey:
      return kKeyColour;
    case HelpText::kAction:
      break;
  }
  return kActionColour;
}

}  // namespace

HelpOverlay::HelpOverlay(std::vector<std::string> fonts) : fonts_(std::move(fonts)) {}

HelpOverlay::~HelpOverlay() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
  if (font_ != nullptr) TTF_CloseFont(font_);
  if (ttf_started_) TTF_Quit();
}

bool HelpOverlay::Available() {
  if (looked_for_font_) return font_ != nullptr;
  // Set before anything can fail, so that a failed search is not repeated at each call.
  looked_for_font_ = true;
  if (TTF_Init() != 0) return false;
  ttf_started_ = true;
  for (std::size_t i = 0; i < fonts_.size() && font_ == nullptr; ++i) {
    std::string problem;
    font_ = OpenFont(fonts_[i], problem);
    if (font_ != nullptr) font_used_ = fonts_[i];
    // Only the first file's problem is kept, even when a later font is used.
    if (i == 0) first_font_problem_ = problem;
  }
  // OpenFont opens at this size, so UseFont need not set it again.
  font_size_ = kSmallestHelpFont;
  return font_ != nullptr;
}

TTF_Font* HelpOverlay::OpenFont(const std::string& path, std::string& problem) {
  FontFile file = OpenFontFile(path);
  if (!file.file) {
    problem = file.problem;
    return nullptr;
  }
  // SDL closes the file, whether it holds a font or not.
  SDL_RWops* source = SDL_RWFromFP(file.file.get(), SDL_TRUE);
  if (source == nullptr) {
    problem = SDL_GetError();
    return nullptr;
  }
  // SDL has the handle from here on; letting go before the null check would leak it on failure.
  file.file.release();
  TTF_Font* font = TTF_OpenFontRW(source, 1, kSmallestHelpFont);
  if (font == nullptr) problem = "not a font SDL_ttf can read";
  return font;
}

SDL_Surface* HelpOverlay::SurfaceFor(int width, int height) {
  if (!Available() || width <= 0 || height <= 0) return nullptr;
  const Size wanted{width, height};
  // A failed drawing leaves surface_ null, so the same size is tried again at the next call.
  if (surface_ != nullptr && surface_for_ == wanted) return surface_;
  const HelpLayout layout = LayOutHelp(
      kKeyHelpRows, width, height,
      [this](const char* text, int size, HelpText kind) { return Measure(text, size, kind); });
  // The new picture is made before the old one goes, so its address differs
  // and the window knows to take it up.
  SDL_Surface* drawn = Draw(layout);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = drawn;
  surface_for_ = wanted;
  point_size_ = layout.point_size;
  return surface_;
}

void HelpOverlay::UseFont(int point_size, HelpText kind) {
  if (point_size != font_size_) {
    TTF_SetFontSize(font_, point_size);
    font_size_ = point_size;
  }
  if (StyleOf(kind) != font_style_) {
    font_style_ = StyleOf(kind);
    TTF_SetFontStyle(font_, font_style_);
  }
}

Size HelpOverlay::Measure(const char* text, int point_size, HelpText kind) {
  UseFont(point_size, kind);
  int width = 0;
  int height = 0;
  TTF_SizeUTF8(font_, text, &width, &height);
  // The larger of the two leaves room for the font's own line spacing: height 14 and skip 17 give
  // 17.
  return {width, std::max(height, TTF_FontLineSkip(font_))};
}

void HelpOverlay::DrawText(SDL_Surface* box, const char* text, HelpText kind, int point_size, int x,
                           int y) {
  UseFont(point_size, kind);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text, ColourOf(kind));
  // A piece that cannot be rendered is left out; the rest of the table still appears.
  if (rendered == nullptr) return;
  SDL_Rect where{x, y, rendered->w, rendered->h};
  SDL_BlitSurface(rendered, nullptr, box, &where);
  SDL_FreeSurface(rendered);
}

SDL_Surface* HelpOverlay::Draw(const HelpLayout& layout) {
  SDL_Surface* box =
      SDL_CreateRGBSurfaceWithFormat(0, layout.box.w, layout.box.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (box == nullptr) return nullptr;
  // Black at alpha 210 of 255 covers about 82% of the picture beneath.
  SDL_FillRect(box, nullptr, SDL_MapRGBA(box->format, 0, 0, 0, kBoxOpacity));
  for (const HelpPiece& piece : layout.pieces) {
    DrawText(box, piece.text.c_str(), piece.kind, layout.point_size, piece.x, piece.y);
  }
  SDL_SetSurfaceBlendMode(box, SDL_BLENDMODE_BLEND);
  return box;
}

}  // namespace tw::hosts
