// SPDX-License-Identifier: MIT
// How the F1 help's key table is laid out over the picture: keys and their
// actions side by side, the group headings across both (and half a line
// above each but the first in a column), an action too long for the room
// wrapped at its blanks onto lines of its own; the table in one column, or
// in two side by side when that lets the text be larger: the largest font
// size at which the whole table fits the picture's area.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

// One line of the key table; a heading has no key.
struct KeyHelpRow {
  const char* key;
  const char* action;
};

enum class HelpText { kHeading, kKey, kAction };

// The size a text takes in a font of this point size (h: the line's height).
using MeasureText = std::function<Size(const char* text, int point_size, HelpText kind)>;

inline constexpr int kSmallestHelpFont = 6;
inline constexpr int kLargestHelpFont = 48;

// One line of text where it is drawn, from the box's top-left corner.
struct HelpPiece {
  std::string text;
  HelpText kind = HelpText::kAction;
  int x = 0;
  int y = 0;
};

struct HelpLayout {
  int point_size = 0;
  int margin = 0;  // around the table, inside its box
  int line_height = 0;
  int heading_gap = 0;    // above every heading but the first of a column
  int columns = 1;        // of the table, side by side
  int action_column = 0;  // in the first column, from the box's left edge
  Size box;               // the table with its margins
  std::vector<HelpPiece> pieces;
};

// The largest point size from kSmallestHelpFont to kLargestHelpFont at which
// the rows fit in width x height, in one column or two (one when both fit);
// when none does, one column at the smallest, which may be larger.
HelpLayout LayOutHelp(std::span<const KeyHelpRow> rows, int width, int height,
                      const MeasureText& measure);

}  // namespace tw::hosts
