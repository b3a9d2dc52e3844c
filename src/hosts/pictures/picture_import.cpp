#include "hosts/pictures/picture_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include "hosts/pictures/png_writer.h"

namespace tw::hosts {

namespace {

constexpr std::size_t kWallEntries = 255;   // entries 1..255
constexpr uint32_t kColourKeys = 1u << 18;  // every six-bit colour
constexpr uint32_t kTransparentKey = kColourKeys;

Colour6 Reduced(const Rgba& c) {
  return {ReduceComponent(c.red), ReduceComponent(c.green), ReduceComponent(c.blue)};
}

uint32_t KeyOf(const Colour6& c) {
  return uint32_t{c.red} << 12 | uint32_t{c.green} << 6 | c.blue;
}

Colour6 ColourOf(uint32_t key) {
  return {static_cast<uint8_t>(key >> 12), static_cast<uint8_t>(key >> 6 & 63),
          static_cast<uint8_t>(key & 63)};
}

void SetEntry(ScenePalette& palette, std::size_t index, const Colour6& c) {
  palette[3 * index] = c.red;
  palette[3 * index + 1] = c.green;
  palette[3 * index + 2] = c.blue;
}

Colour6 EntryOf(const ScenePalette& palette, std::size_t index) {
  return {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]};
}

// Entries 1..255 in the order wall colours take them: the program's own
// drawing colours last.
std::vector<uint8_t> WallEntryOrder(const std::vector<uint8_t>& drawing_indices) {
  std::array<bool, 256> drawing{};
  for (const uint8_t index : drawing_indices) drawing[index] = true;
  std::vector<uint8_t> order;
  for (const bool last : {false, true}) {
    for (int index = 1; index <= 255; ++index) {
      if (drawing[static_cast<std::size_t>(index)] == last)
        order.push_back(static_cast<uint8_t>(index));
    }
  }
  return order;
}

// The picture's pixels into the scene's top left, through index_of(pixel).
template <typename IndexOf>
void PlacePixels(const PngPicture& picture, Scene& scene, IndexOf index_of) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const auto pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x);
      scene.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = index_of(pixel);
    }
  }
}

// --- Pictures of red, green, blue and alpha.

std::vector<uint32_t> PixelKeys(const PngPicture& picture) {
  std::vector<uint32_t> keys(picture.pixels.size() / 4);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const uint8_t* p = picture.pixels.data() + 4 * i;
    keys[i] = p[3] == 0 ? kTransparentKey : KeyOf(Reduced({p[0], p[1], p[2], p[3]}));
  }
  return keys;
}

std::optional<uint32_t> MostCommonKey(const std::vector<uint32_t>& counts) {
  const auto most = std::max_element(counts.begin(), counts.end());
  if (*most == 0) return std::nullopt;
  return static_cast<uint32_t>(most - counts.begin());
}

// The wall colours, most pixels first (ties by colour), so the commonest
// colours get the entries the program does not draw in.
std::vector<WeightedColour> WallColours(const std::vector<uint32_t>& counts,
                                        std::optional<uint32_t> free_key) {
  std::vector<WeightedColour> walls;
  for (uint32_t key = 0; key < kColourKeys; ++key) {
    if (counts[key] != 0 && key != free_key) walls.push_back({ColourOf(key), counts[key]});
  }
  std::stable_sort(
      walls.begin(), walls.end(),
      [](const WeightedColour& a, const WeightedColour& b) { return a.pixels > b.pixels; });
  return walls;
}

// Groups ranked by their pixels, most first.
std::vector<uint32_t> GroupRanks(const ColourGroups& groups,
                                 const std::vector<WeightedColour>& walls) {
  std::vector<uint64_t> pixels(groups.colours.size());
  for (std::size_t i = 0; i < walls.size(); ++i) pixels[groups.group_of[i]] += walls[i].pixels;
  std::vector<uint32_t> by_pixels(groups.colours.size());
  std::iota(by_pixels.begin(), by_pixels.end(), 0u);
  std::stable_sort(by_pixels.begin(), by_pixels.end(),
                   [&](uint32_t a, uint32_t b) { return pixels[a] > pixels[b]; });
  std::vector<uint32_t> rank(groups.colours.size());
  for (std::size_t r = 0; r < by_pixels.size(); ++r) rank[by_pixels[r]] = static_cast<uint32_t>(r);
  return rank;
}

ImportResult ImportColours(const PngPicture& picture, const ImportChoices& choices) {
  ImportResult result;
  const std::vector<uint32_t> keys = PixelKeys(picture);
  std::vector<uint32_t> counts(kColourKeys);
  for (const uint32_t key : keys) {
    if (key != kTransparentKey) ++counts[key];
  }
  const std::optional<uint32_t> free_key =
      choices.free_colour ? KeyOf(*choices.free_colour) : MostCommonKey(counts);
  result.free_colour_seen = free_key && counts[*free_key] != 0;
  const std::vector<WeightedColour> walls = WallColours(counts, free_key);
  const ColourGroups groups = MedianCut(walls, kWallEntries);
  const std::vector<uint32_t> rank = GroupRanks(groups, walls);
  const std::vector<uint8_t> entries = WallEntryOrder(choices.drawing_indices);

  result.scene.palette = choices.base_palette;
  if (free_key) SetEntry(result.scene.palette, 0, ColourOf(*free_key));
  std::vector<uint8_t> index_of_key(kColourKeys + 1, 0);  // free and transparent: 0
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const uint32_t group = groups.group_of[i];
    const uint8_t entry = entries[rank[group]];
    index_of_key[KeyOf(walls[i].colour)] = entry;
    SetEntry(result.scene.palette, entry, groups.colours[group]);
  }
  PlacePixels(picture, result.scene, [&](std::size_t i) { return index_of_key[keys[i]]; });
  result.wall_colours = walls.size();
  result.merged = walls.size() - groups.colours.size();
  return result;
}

// --- Palette pictures.

struct PaletteUse {
  std::array<Rgba, 256> entries{};  // past the picture's palette: opaque black
  std::array<uint32_t, 256> pixels{};
  std::array<bool, 256> free{};
};

PaletteUse UseOf(const PngPicture& picture, const ImportChoices& choices) {
  PaletteUse use;
  std::copy_n(picture.palette.begin(), std::min<std::size_t>(picture.palette.size(), 256),
              use.entries.begin());
  for (const uint8_t index : picture.pixels) ++use.pixels[index];
  std::optional<std::size_t> most_common;
  for (std::size_t i = 0; i < 256; ++i) {
    if (use.entries[i].alpha == 0) {
      use.free[i] = true;
    } else if (choices.free_colour) {
      use.free[i] = Reduced(use.entries[i]) == *choices.free_colour;
    } else if (use.pixels[i] != 0 && (!most_common || use.pixels[i] > use.pixels[*most_common])) {
      most_common = i;
    }
  }
  if (most_common) use.free[*most_common] = true;
  return use;
}

// Where entry 0's pixels go when they are walls: the lowest entry set free,
// else the lowest unused one, else the entry of the nearest colour.
std::size_t NewHomeOfEntryZero(const PaletteUse& use, std::size_t& merged) {
  for (std::size_t i = 1; i < 256; ++i) {
    if (use.free[i]) return i;
  }
  for (std::size_t i = 1; i < 256; ++i) {
    if (use.pixels[i] == 0) return i;
  }
  merged = 1;
  const Colour6 zero = Reduced(use.entries[0]);
  const auto distance = [&](std::size_t i) {
    const Colour6 c = Reduced(use.entries[i]);
    const auto d = [](int a, int b) { return (a - b) * (a - b); };
    return d(c.red, zero.red) + d(c.green, zero.green) + d(c.blue, zero.blue);
  };
  std::size_t nearest = 1;
  for (std::size_t i = 2; i < 256; ++i) {
    if (distance(i) < distance(nearest)) nearest = i;
  }
  return nearest;
}

ImportResult ImportIndices(const PngPicture& picture, const ImportChoices& choices) {
  ImportResult result;
  const PaletteUse use = UseOf(picture, choices);
  ScenePalette& palette = result.scene.palette;
  palette = choices.base_palette;
  for (std::size_t i = 0; i < picture.palette.size() && i < 256; ++i) {
    SetEntry(palette, i, Reduced(use.entries[i]));
  }
  std::array<uint8_t, 256> index_of{};
  std::optional<Colour6> free_colour = choices.free_colour;
  for (std::size_t i = 0; i < 256; ++i) {
    index_of[i] = use.free[i] ? 0 : static_cast<uint8_t>(i);
    if (use.pixels[i] == 0) continue;
    if (!use.free[i]) ++result.wall_colours;
    if (use.free[i] && use.entries[i].alpha != 0) {
      result.free_colour_seen = true;
      if (!free_colour) free_colour = Reduced(use.entries[i]);
    }
  }
  if (!use.free[0]) {
    const std::size_t home = NewHomeOfEntryZero(use, result.merged);
    index_of[0] = static_cast<uint8_t>(home);
    if (result.merged == 0) SetEntry(palette, home, Reduced(use.entries[0]));
  }
  SetEntry(palette, 0, free_colour.value_or(EntryOf(choices.base_palette, 0)));
  PlacePixels(picture, result.scene, [&](std::size_t i) { return index_of[picture.pixels[i]]; });
  return result;
}

}  // namespace

ImportResult ImportPicture(const PngPicture& picture, const ImportChoices& choices) {
  return picture.indexed ? ImportIndices(picture, choices) : ImportColours(picture, choices);
}

std::string HexColour(const Colour6& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", WidenComponent(colour.red),
                WidenComponent(colour.green), WidenComponent(colour.blue));
  return text;
}

std::string ImportReport(int width, int height, const ImportResult& result) {
  const Colour6 free{result.scene.palette[0], result.scene.palette[1], result.scene.palette[2]};
  std::string report = "a " + std::to_string(width) + " x " + std::to_string(height) +
                       " picture, free space " + HexColour(free) + ", " +
                       std::to_string(result.wall_colours) + " wall colour" +
                       (result.wall_colours == 1 ? "" : "s");
  if (result.merged != 0) {
    report += ", median cut merged " + std::to_string(result.merged) +
              " of them into others to fit 255 entries";
  }
  return report;
}

}  // namespace tw::hosts
