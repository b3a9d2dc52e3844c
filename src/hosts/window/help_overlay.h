// SPDX-License-Identifier: MIT
// The F1 help: the key table drawn with SDL2_ttf into a translucent box, for
// the window to lay over the picture. The font is looked for when the help
// is first asked for; without one the help says so instead.
#pragma once

#include <string>
#include <vector>

#include "hosts/common/help_layout.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace tw::hosts {

class HelpOverlay {
 public:
  // fonts: the font files to try, in order (HelpFontCandidates).
  explicit HelpOverlay(std::vector<std::string> fonts);
  ~HelpOverlay();
  HelpOverlay(const HelpOverlay&) = delete;
  HelpOverlay& operator=(const HelpOverlay&) = delete;

  // Whether a font could be opened; the first call looks for one.
  bool Available();
  // Once looked for: why the first font file could not be used (empty when
  // it was), and the file that is used (empty without one).
  const std::string& first_font_problem() const { return first_font_problem_; }
  const std::string& font_used() const { return font_used_; }
  // The table for a picture area of this size, as a surface with alpha (the
  // same one while the size stays; a new one, at a new address, otherwise),
  // or null when there is no font or no memory for it.
  SDL_Surface* SurfaceFor(int width, int height);
  // The font size of the last surface made (0 before).
  int point_size() const { return point_size_; }

 private:
  SDL_Surface* Draw(const HelpLayout& layout);
  void DrawText(SDL_Surface* box, const char* text, HelpText kind, int point_size, int x, int y);
  Size Measure(const char* text, int point_size, HelpText kind);
  void UseFont(int point_size, HelpText kind);

  TTF_Font* OpenFont(const std::string& path, std::string& problem);

  std::vector<std::string> fonts_;
  std::string first_font_problem_;
  std::string font_used_;
  bool looked_for_font_ = false;
  bool ttf_started_ = false;
  TTF_Font* font_ = nullptr;
  int font_size_ = 0;
  int font_style_ = 0;
  SDL_Surface* surface_ = nullptr;
  Size surface_for_{};
  int point_size_ = 0;
};

}  // namespace tw::hosts
