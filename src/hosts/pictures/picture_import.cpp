// SPDX-License-Identifier: MIT
#include "hosts/pictures/picture_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include "hosts/pictures/free_colours.h"
#include "hosts/pictures/picture_fit.h"
#include "hosts/pictures/scene_playability.h"

namespace tw::hosts {

namespace {

// Turns a decoded RGBA picture into a scene of palette indices. The pixels are fitted, flattened
// and reduced to one colour key each, and the later choices run on those keys and a pixel count
// per key. Free keys are settled first, because the walls are whatever colours remain; the walls
// are then ranked, grouped and given palette entries, and the scene is painted through a table
// from key to entry. The transparent key lies one past the colour keys, so a table looked up by
// any pixel's key needs kColourKeys + 1 slots.
constexpr uint32_t kTransparentKey = kColourKeys;

void SetEntry(ScenePalette& palette, std::size_t index, const Colour6& c) {
  palette[3 * index] = c.red;
  palette[3 * index + 1] = c.green;
  palette[3 * index + 2] = c.blue;
}

// The entries wall colours take: first those the program does not draw in,
// in ascending order; then, if need be, the drawing entries from the least
// important one.
struct WallEntries {
  std::vector<uint8_t> own;
  std::vector<uint8_t> drawing;
};

// Walks the drawing indices backwards, so the least important is given up first. Index 0 is
// dropped because it is free space, and a repeated index counts once, at its last place. For {5,
// 9, 5}, drawing becomes {5, 9} and own the other 253 entries; together the two lists hold 255.
WallEntries WallEntriesOf(const std::vector<uint8_t>& drawing_indices) {
  std::array<bool, 256> drawing{};
  WallEntries entries;
  for (auto i = drawing_indices.rbegin(); i != drawing_indices.rend(); ++i) {
    if (*i == 0 || drawing[*i]) continue;
    drawing[*i] = true;
    entries.drawing.push_back(*i);
  }
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int index = 1; index <= 255; ++index) {
    if (!drawing[static_cast<std::size_t>(index)])
      entries.own.push_back(static_cast<uint8_t>(index));
  }
  return entries;
}

// Expects a flattened picture: only alpha 0 is told apart, and any other alpha counts as opaque.
// Keys keep the order of the pixels, so PixelAt indexes them too.
std::vector<uint32_t> PixelKeys(const RgbaPicture& picture) {
  std::vector<uint32_t> keys(picture.rgba.size() / 4);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const uint8_t* p = picture.rgba.data() + 4 * i;
    keys[i] = p[3] == 0
                  ? kTransparentKey
                  : KeyOf({ReduceComponent(p[0]), ReduceComponent(p[1]), ReduceComponent(p[2])});
  }
  return keys;
}

// Groups ranked by their pixels, most first; ties by the order of the cut.
std::vector<uint32_t> GroupRanks(const ColourGroups& groups,
                                 const std::vector<WeightedColour>& walls) {
  std::vector<uint64_t> pixels(groups.colours.size());
  for (std::size_t i = 0; i < walls.size(); ++i) pixels[groups.group_of[i]] += walls[i].pixels;
  std::vector<uint32_t> by_pixels(groups.colours.size());
  std::iota(by_pixels.begin(), by_pixels.end(), 0u);
  // by_pixels lists the groups by rank and is then inverted to give each group's rank: groups of
  // 10, 40 and 25 pixels give by_pixels {1, 2, 0} and rank {2, 0, 1}.
  std::stable_sort(by_pixels.begin(), by_pixels.end(),
                   [&](uint32_t a, uint32_t b) { return pixels[a] > pixels[b]; });
  std::vector<uint32_t> rank(groups.colours.size());
  for (std::size_t r = 0; r < by_pixels.size(); ++r) rank[by_pixels[r]] = static_cast<uint32_t>(r);
  return rank;
}

// Free (1) for every colour of the tally (and, last, transparency): within
// the tolerance of a centre. Bytes rather than bits: read for every pixel.
std::vector<uint8_t> FreeColours(const ColourTally& tally, const std::vector<Colour6>& centres,
                                 int tolerance) {
  std::vector<uint8_t> is_free(tally.keys.size() + 1);
  is_free[tally.keys.size()] = 1;
  for (std::size_t i = 0; i < tally.keys.size(); ++i) {
    for (const Colour6& centre : centres) {
      if (WithinTolerance(ColourOf(tally.keys[i]), centre, tolerance)) is_free[i] = 1;
    }
  }
  return is_free;
}

std::size_t PixelAt(const RgbaPicture& picture, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
         static_cast<std::size_t>(x);
}

// The scene's free space alone: 0 free, 1 wall.
Scene MaskOf(const RgbaPicture& picture, const std::vector<uint32_t>& places,
             const std::vector<uint8_t>& is_free) {
  Scene mask;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      mask.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
          is_free[places[PixelAt(picture, x, y)]] ? 0 : 1;
    }
  }
  return mask;
}

// The free pixels of a scene painted from the picture alone: those of its
// area that are 0 and all beyond it, which nothing paints, so that a small
// picture's import need not count the whole scene.
std::size_t FreePixelsPainted(const Scene& scene, const RgbaPicture& picture) {
  const auto width = static_cast<std::size_t>(picture.width);
  std::size_t free = kScenePixels - width * static_cast<std::size_t>(picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const auto row = scene.pixels.begin() + y * kScreenWidth;
    free += static_cast<std::size_t>(
        std::count(row, row + static_cast<std::ptrdiff_t>(width), uint8_t{0}));
  }
  return free;
}

// The most common colour of the picture's opaque pixels in the seeding block.
std::optional<uint32_t> StartColour(const RgbaPicture& picture, const std::vector<uint32_t>& keys) {
  std::vector<uint32_t> block;
  for (int y = kSeedingTop; y <= std::min(kSeedingBottom, picture.height - 1); ++y) {
    for (int x = kSeedingLeft; x <= std::min(kSeedingRight, picture.width - 1); ++x) {
      block.push_back(keys[PixelAt(picture, x, y)]);
    }
  }
  return MostCommonColour(TallyColours(block));
}

// The free space for one tolerance.
struct FreeSpace {
  std::optional<Colour6> free_colour;
  std::optional<Colour6> start_colour;
  std::vector<Colour6> centres;
  std::vector<uint8_t> is_free;  // for every colour of the tally, then transparency
  std::size_t pixels = 0;        // of the scene
};

// The pixels' keys and their places in the tally, side by side.
struct PixelColours {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> places;
};

// Nearby pixels are counted for photo-like pictures whose free colour is
// their own (neither named nor transparency) alone.
FreeSpace ChooseFreeSpace(const RgbaPicture& picture, const PixelColours& pixels,
                          const ColourTally& tally, const NearbyPixels* nearby,
                          const ImportChoices& choices, bool transparent, int tolerance) {
  const bool photo_like = nearby != nullptr;
  FreeSpace free;
  if (choices.free_colour) {
    free.free_colour = choices.free_colour;
  } else if (!transparent) {
    const std::optional<uint32_t> most =
        photo_like ? DensestColour(tally, *nearby, tolerance) : MostCommonColour(tally);
    if (most) free.free_colour = ColourOf(*most);
  }
  if (free.free_colour) free.centres.push_back(*free.free_colour);
  free.is_free = FreeColours(tally, free.centres, tolerance);
  Scene mask = MaskOf(picture, pixels.places, free.is_free);
  // A photo gives no walls of its own to keep: where it walls in the block
  // the particles start in, the colour there is free space too.
  if (photo_like && !choices.free_colour && !transparent && SeedingBlockWalledIn(mask)) {
    if (const std::optional<uint32_t> start = StartColour(picture, pixels.keys)) {
      free.start_colour = ColourOf(*start);
      free.centres.push_back(*free.start_colour);
      free.is_free = FreeColours(tally, free.centres, tolerance);
      mask = MaskOf(picture, pixels.places, free.is_free);
    }
  }
  free.pixels = FreePixelsPainted(mask, picture);
  return free;
}

std::string SizeError(const RgbaPicture& picture) {
  char text[160];
  std::snprintf(text, sizeof text, "the picture is %d x %d pixels; a scene holds at most %d x %d",
                picture.width, picture.height, kScreenWidth, kScreenHeight);
  return text;
}

// The picture flattened and, if it is larger than the scene and fitting is
// allowed, scaled down into it; the error when it cannot be placed.
std::string PlacePicture(RgbaPicture& picture, const ImportChoices& choices) {
  if (!PictureSizeAllowed(picture.width, picture.height) ||
      picture.rgba.size() != std::size_t{4} * static_cast<std::size_t>(picture.width) *
                                 static_cast<std::size_t>(picture.height)) {
    return "a picture of " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height) + " pixels cannot be made into a scene";
  }
  const FittedSize size = FittedSizeOf(picture.width, picture.height);
  const bool fitted = size.width != picture.width || size.height != picture.height;
  if (fitted && !choices.fit) return SizeError(picture);
  FlattenAlpha(picture);
  if (fitted) picture = ScaledDown(picture, size);
  return {};
}

// The free space, and in result the tolerance it was chosen with.
// Photo-like pictures have more colours than the palette holds; their
// single most common shade says little, so colours within the tolerance
// count as one, and unless a tolerance is given it widens until a fifth of
// the scene is free.
FreeSpace FreeSpaceOf(const RgbaPicture& picture, const PixelColours& pixels,
                      const ColourTally& tally, const ImportChoices& choices,
                      ImportResult& result) {
  const bool photo_like = tally.keys.size() > 256;
  // Only a photo-like picture's own free colour is found by its density: not
  // one named, nor transparency.
  std::optional<NearbyPixels> nearby;
  if (photo_like && !choices.free_colour && !result.transparent) nearby.emplace(tally);
  const NearbyPixels* near = nearby ? &*nearby : nullptr;
  int tolerance = std::clamp(choices.tolerance.value_or(kDefaultTolerance), 0, kLargestTolerance);
  FreeSpace free =
      ChooseFreeSpace(picture, pixels, tally, near, choices, result.transparent, tolerance);
  if (photo_like && !choices.tolerance && !choices.free_colour && !result.transparent) {
    while (5 * free.pixels < kScenePixels && tolerance < kLargestTolerance) {
      free =
          ChooseFreeSpace(picture, pixels, tally, near, choices, result.transparent, ++tolerance);
    }
  }
  result.tolerance = tolerance;
  result.free_colour = free.free_colour;
  result.start_colour = free.start_colour;
  return free;
}

// The colours that became walls, most pixels first (ties by colour), so the
// commonest colours get the entries the program does not draw in; the
// colour figures go into result.
std::vector<WeightedColour> WallColoursOf(const ColourTally& tally, const FreeSpace& free,
                                          ImportResult& result) {
  std::vector<WeightedColour> walls;
  for (std::size_t i = 0; i < tally.keys.size(); ++i) {
    const Colour6 colour = ColourOf(tally.keys[i]);
    ++result.colours;
    if (free.is_free[i]) {
      result.free_colour_pixels += tally.pixels[i];
      if (std::find(free.centres.begin(), free.centres.end(), colour) == free.centres.end()) {
        ++result.merged_into_free;
      }
    } else {
      walls.push_back({colour, tally.pixels[i]});
    }
  }
  std::stable_sort(
      walls.begin(), walls.end(),
      [](const WeightedColour& a, const WeightedColour& b) { return a.pixels > b.pixels; });
  result.wall_colours = walls.size();
  return walls;
}

// The wall colours grouped into the entries they may take, the palette set
// and the scene's pixels drawn: free space 0, a wall its group's entry.
void PaintScene(const RgbaPicture& picture, const PixelColours& pixels, const ColourTally& tally,
                const std::vector<uint8_t>& is_free, const std::vector<WeightedColour>& walls,
                const ImportChoices& choices, ImportResult& result) {
  const WallEntries entries = WallEntriesOf(choices.drawing_indices);
  const std::size_t all_entries = entries.own.size() + entries.drawing.size();
  const ColourGroups groups =
      MedianCut(walls, walls.size() <= all_entries ? all_entries : entries.own.size());
  const std::vector<uint32_t> rank = GroupRanks(groups, walls);
  result.wall_entries = groups.colours.size();

  result.scene.palette = choices.base_palette;
  if (result.free_colour) SetEntry(result.scene.palette, 0, *result.free_colour);
  std::vector<uint8_t> index_of_place(tally.keys.size() + 1, 0);
  const auto entry_of_rank = [&](uint32_t r) {
    return r < entries.own.size() ? entries.own[r] : entries.drawing[r - entries.own.size()];
  };
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const uint32_t group = groups.group_of[i];
    const uint8_t entry = entry_of_rank(rank[group]);
    const auto place =
        std::lower_bound(tally.keys.begin(), tally.keys.end(), KeyOf(walls[i].colour));
    index_of_place[static_cast<std::size_t>(place - tally.keys.begin())] = entry;
    SetEntry(result.scene.palette, entry, groups.colours[group]);
  }
  for (std::size_t r = entries.own.size(); r < groups.colours.size(); ++r) {
    result.drawing_entries_taken.push_back(entry_of_rank(static_cast<uint32_t>(r)));
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t place = pixels.places[PixelAt(picture, x, y)];
      result.scene.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
          is_free[place] ? uint8_t{0} : index_of_place[place];
    }
  }
}

}  // namespace

ImportResult ImportPicture(RgbaPicture picture, const ImportChoices& choices) {
  ImportResult result;
  result.picture_width = picture.width;
  result.picture_height = picture.height;
  result.error = PlacePicture(picture, choices);
  if (!result.error.empty()) return result;
  result.width = picture.width;
  result.height = picture.height;

  PixelColours pixels;
  pixels.keys = PixelKeys(picture);
  result.transparent =
      std::find(pixels.keys.begin(), pixels.keys.end(), kTransparentKey) != pixels.keys.end();
  const ColourTally tally = TallyColours(pixels.keys);
  pixels.places = PlacesInTally(pixels.keys, tally);
  const FreeSpace free = FreeSpaceOf(picture, pixels, tally, choices, result);
  const std::vector<WeightedColour> walls = WallColoursOf(tally, free, result);
  PaintScene(picture, pixels, tally, free.is_free, walls, choices, result);
  result.free_pixels = FreePixelsPainted(result.scene, picture);
  result.seeding_block_walled_in = SeedingBlockWalledIn(result.scene);
  return result;
}

}  // namespace tw::hosts
