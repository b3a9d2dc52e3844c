// SPDX-License-Identifier: MIT
// A picture made into a scene, from its RGBA pixels alone, so that every
// decoder that gives the same pixels (libpng, libjpeg, the browser) gives
// the same scene file.
//
// Pixels are flattened (alpha 0 transparent, all else opaque over black),
// a picture larger than the scene is fitted into it, and colours are reduced
// to six bits per component (the palette registers' range). Free space
// (index 0): when the picture has transparent pixels, those and only those;
// otherwise the most common colour and every colour within the tolerance of
// it. In a photo-like picture, of more than 256 colours, that is the colour
// with the most pixels within the tolerance; where it walls in the block the
// particles start in, the colour there is free too (with those within the
// tolerance); and the default tolerance widens until a fifth of the scene is
// free. A named free colour (with its tolerance) is free space in any case.
// Every other pixel is a wall. Wall colours take the entries the program
// does not draw in; more than 255 wall colours are first grouped by median
// cut into as many as those entries hold. A picture smaller than the scene
// sits at its top left, and the rest is free space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/pictures/median_cut.h"
#include "hosts/pictures/rgba_picture.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

// How far, in six-bit steps of each component, a colour may lie from the
// free colour and still be free space. 9 keeps ImageMagick's plasma pictures
// (photo-like, random) a fifth free with their start open, picture after picture,
// and still tells apart the colours a drawing uses.
inline constexpr int kDefaultTolerance = 9;
inline constexpr int kLargestTolerance = 63;

struct ImportChoices {
  std::optional<Colour6> free_colour;  // instead of the most common colour
  // None: kDefaultTolerance, widened for a photo-like picture until a fifth
  // of the scene is free.
  std::optional<int> tolerance;
  bool fit = true;  // false: a picture larger than the scene is refused
  // The palette entries no picture colour takes keep their colours from here.
  ScenePalette base_palette{};
  // Entries the program draws in itself (particles, the marker, ...), the
  // most important first: picture colours take them only when more than the
  // other entries hold remain after merging, and then from the end.
  std::vector<uint8_t> drawing_indices;
};

struct ImportResult {
  Scene scene;
  std::string error;      // when not empty, nothing was made
  int picture_width = 0;  // as given
  int picture_height = 0;
  int width = 0;  // as placed in the scene: smaller when fitted
  int height = 0;
  bool transparent = false;            // the picture had fully transparent pixels
  int tolerance = 0;                   // the one used
  std::optional<Colour6> free_colour;  // the centre of the free colours
  // A photo's colour where the particles start, free space too since the
  // free colour alone walled them in.
  std::optional<Colour6> start_colour;
  std::size_t free_colour_pixels = 0;  // opaque pixels that became free space
  std::size_t merged_into_free = 0;    // colours within the tolerance, besides the centre
  std::size_t colours = 0;             // distinct six-bit colours of opaque pixels
  std::size_t wall_colours = 0;        // of them, those that became walls
  std::size_t wall_entries = 0;        // palette entries the walls got
  std::vector<uint8_t> drawing_entries_taken;
  std::size_t free_pixels = 0;  // of the whole scene
  bool seeding_block_walled_in = false;
};

ImportResult ImportPicture(RgbaPicture picture, const ImportChoices& choices);

// A component of 0..255 as the palette registers hold it: the inverse of
// widening a six-bit value c to (c << 2) | (c >> 4).
constexpr uint8_t ReduceComponent(uint8_t c) {
  return static_cast<uint8_t>(c >> 2);
}

}  // namespace tw::hosts
