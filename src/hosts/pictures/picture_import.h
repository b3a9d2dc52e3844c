// A picture made into a scene. Every colour is reduced to six bits per
// component (the palette registers' range). Free space (index 0) is the most
// common colour, or the one asked for, and every fully transparent pixel; the
// other colours become the walls, in palette entries 1..255. More than 255
// wall colours are grouped by median cut. A picture smaller than the scene
// sits at its top left, and the rest is free space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/pictures/median_cut.h"
#include "hosts/pictures/png_reader.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

struct ImportChoices {
  std::optional<Colour6> free_colour;  // instead of the most common colour
  // The palette entries no picture colour takes keep their colours from here.
  ScenePalette base_palette{};
  // Entries the program draws in itself (particles, the marker, ...): picture
  // colours take them only when every other entry is taken, so that what the
  // program draws stays visible on the picture.
  std::vector<uint8_t> drawing_indices;
};

struct ImportResult {
  Scene scene;
  std::size_t wall_colours = 0;   // distinct colours that became walls
  std::size_t merged = 0;         // how many of them lost their own entry
  bool free_colour_seen = false;  // some pixel had the free colour
};

// Palette pictures keep their indices where they can (so a scene exported
// as a picture comes back unchanged): each palette entry counts as a colour
// of its own, and only the free entries and entry 0 trade places.
ImportResult ImportPicture(const PngPicture& picture, const ImportChoices& choices);

// What an import made, in the words trickleworks-scene and the page both
// use: "a 60 x 40 picture, free space #000041, 2 wall colours", and how many
// colours the median cut merged when it had to.
std::string ImportReport(int width, int height, const ImportResult& result);

std::string HexColour(const Colour6& colour);  // #rrggbb, widened to eight bits

// A component of 0..255 as the palette registers hold it: the inverse of
// widening a six-bit value c to (c << 2) | (c >> 4).
constexpr uint8_t ReduceComponent(uint8_t c) {
  return static_cast<uint8_t>(c >> 2);
}

}  // namespace tw::hosts
