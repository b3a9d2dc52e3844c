// SPDX-License-Identifier: MIT
// How the F1 help's key table is laid out over the picture: two columns,
// keys and actions, with the group headings across both (and half a line
// above each but the first), in the largest font size at which the whole
// table fits the picture's area.
#pragma once

#include <functional>
#include <span>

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

struct HelpLayout {
  int point_size = 0;
  int margin = 0;  // around the table, inside its box
  int line_height = 0;
  int heading_gap = 0;    // above every heading but the first
  int action_column = 0;  // from the box's left edge; keys start at the margin
  Size box;               // the table with its margins
};

// The largest point size from kSmallestHelpFont to kLargestHelpFont at which
// the rows fit in width x height; at the smallest, the box may be larger.
HelpLayout LayOutHelp(std::span<const KeyHelpRow> rows, int width, int height,
                      const MeasureText& measure);

}  // namespace tw::hosts
