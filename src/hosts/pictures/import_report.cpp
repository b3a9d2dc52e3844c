// SPDX-License-Identifier: MIT
#include "hosts/pictures/import_report.h"

#include <array>
#include <cstdio>

#include "hosts/common/colour_widening.h"
#include "hosts/pictures/scene_playability.h"

namespace tw::hosts {

namespace {

// Below this share of free space (in percent) a scene hardly plays.
constexpr std::size_t kLeastFreeShare = 20;

// Either letter case gives 0 to 15; anything else gives -1, which ParseHexColour must test before
// it combines two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Divides as double and rounds to one decimal, so 12800 of 64000 reads "20.0 %". The whole must
// not be 0; callers here pass kScenePixels.
std::string Percent(std::size_t part, std::size_t whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%",
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

std::string FreeSpace(const ImportResult& result, const ImportChoices& choices) {
  std::string text = "free space is ";
  if (result.free_colour) {
    text += HexColour(*result.free_colour);
    if (result.start_colour) {
      text += " and " + HexColour(*result.start_colour) + " (where the particles start)";
    }
    // Counts only colours other than the free and start colours themselves, so 0 means that no
    // further shade was absorbed.
    if (result.merged_into_free != 0) {
      text += ", with " + Plural(result.merged_into_free, "colour", "colours") + " within " +
              std::to_string(result.tolerance) + " of " + (result.start_colour ? "them" : "it");
      // The import widens the tolerance only when none was chosen, so a chosen one is never
      // described as widened.
      if (!choices.tolerance && result.tolerance != kDefaultTolerance) {
        text += " (widened from " + std::to_string(kDefaultTolerance) + " to free a fifth)";
      }
    }
    // Both kinds of free space occur together only when a colour was named: with transparent
    // pixels present, the import picks no colour of its own.
    if (result.transparent) text += ", and the transparent pixels";
  } else {
    text += result.transparent ? "the transparent pixels" : "nothing";
  }
  return text;
}

std::string Walls(const ImportResult& result) {
  std::string text = Plural(result.wall_colours, "wall colour", "wall colours");
  // The counts are equal when each wall colour kept an entry of its own, and then there is no
  // merging to report.
  if (result.wall_entries < result.wall_colours) {
    text += ", merged by median cut into " + Plural(result.wall_entries, "entry", "entries");
  }
  // The singular and plural share the stem "entr": one taken entry 7 ends the text with "entry 7",
  // two with "entries 7, 9". The numbers keep the order in which the import took them, least
  // important drawing entry first.
  if (!result.drawing_entries_taken.empty()) {
    text += "; more than 240 colours remain, so walls also take the program's drawing entr";
    text += result.drawing_entries_taken.size() == 1 ? "y" : "ies";
    for (std::size_t i = 0; i < result.drawing_entries_taken.size(); ++i) {
      text += (i == 0 ? " " : ", ") + std::to_string(result.drawing_entries_taken[i]);
    }
  }
  return text;
}

// Where transparency alone is the free space, there is no colour for a tolerance to widen around,
// so raising it would free nothing; naming a colour is the advice that helps.
std::string Fix(const ImportResult& result, const ImportChoices& choices) {
  if (result.transparent && !choices.free_colour) {
    return "name a colour to be free space as well with --free #rrggbb";
  }
  return "raise --tolerance (now " + std::to_string(result.tolerance) +
         ") or name the free colour with --free #rrggbb";
}

}  // namespace

std::vector<std::string> ImportReport(const ImportResult& result, const ImportChoices& choices) {
  std::string picture = "a " + std::to_string(result.picture_width) + " x " +
                        std::to_string(result.picture_height) + " picture";
  if (result.width != result.picture_width || result.height != result.picture_height) {
    picture += ", fitted into " + std::to_string(result.width) + " x " +
               std::to_string(result.height) + " by area averaging";
  }
  // The free pixels are those of the whole scene, including the part a small picture leaves
  // uncovered: a 160 x 100 picture alone leaves 48000 of the 64000 free.
  return {picture + ", " + Plural(result.colours, "colour", "colours") + "; " +
              std::to_string(result.free_pixels) + " of " + std::to_string(kScenePixels) +
              " pixels free (" + Percent(result.free_pixels, kScenePixels) + ")",
          FreeSpace(result, choices) + "; " + Walls(result)};
}

std::vector<std::string> ImportWarnings(const ImportResult& result, const ImportChoices& choices) {
  std::vector<std::string> warnings;
  // free_colour_pixels also counts shades within the tolerance, so this warning appears only when
  // not even a near shade was found.
  if (choices.free_colour && result.free_colour_pixels == 0) {
    warnings.push_back("no pixel has the colour " + HexColour(*choices.free_colour) +
                       " named by --free");
  }
  // Compared in whole numbers, not by the rounded text: exactly 12800 of 64000 pixels is a fifth
  // and gives no warning. This is the same limit at which the import stops widening its tolerance.
  if (100 * result.free_pixels < kLeastFreeShare * kScenePixels) {
    warnings.push_back("only " + Percent(result.free_pixels, kScenePixels) +
                       " of the scene is free space; " + Fix(result, choices));
  }
  if (result.seeding_block_walled_in) {
    warnings.push_back("the particles start walled in (columns " + std::to_string(kSeedingLeft) +
                       "-" + std::to_string(kSeedingRight) + ", rows " +
                       std::to_string(kSeedingTop) + "-" + std::to_string(kSeedingBottom) + "); " +
                       Fix(result, choices));
  }
  return warnings;
}

std::optional<Colour6> ParseHexColour(const std::string& text) {
  // The exact length makes every index used below, 1 to 6, valid.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<uint8_t, 3> components{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Component c has its digits at 1 + 2c and 2 + 2c: green, c = 1, is read from characters 3 and
    // 4.
    const int high = HexDigit(text[1 + 2 * c]);
    const int low = HexDigit(text[2 + 2 * c]);
    if (high < 0 || low < 0) return std::nullopt;
    components[c] = ReduceComponent(static_cast<uint8_t>(high * 16 + low));
  }
  return Colour6{components[0], components[1], components[2]};
}

// Six-bit components cannot tell all eight-bit ones apart, so a colour parsed from text may print
// slightly differently from how it was typed.
std::string HexColour(const Colour6& colour) {
  // Room for exactly "#", six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", WidenComponent(colour.red),
                WidenComponent(colour.green), WidenComponent(colour.blue));
  return text;
}

}  // namespace tw::hosts
