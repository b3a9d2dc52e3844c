// SPDX-License-Identifier: MIT
#include "hosts/common/help_layout.h"

#include <algorithm>

namespace tw::hosts {
namespace {

// Measures every row once at this size. The tallest text sets one line height for all rows, and
// the margin and gaps follow from it.
HelpLayout LayOutAt(std::span<const KeyHelpRow> rows, int point_size, const MeasureText& measure) {
  HelpLayout layout;
  layout.point_size = point_size;
  int widest_key = 0;
  int widest_action = 0;
  int widest_heading = 0;
  int headings = 0;
  for (const KeyHelpRow& row : rows) {
    if (row.key == nullptr) {
      ++headings;
      const Size heading = measure(row.action, point_size, HelpText::kHeading);
      widest_heading = std::max(widest_heading, heading.w);
      layout.line_height = std::max(layout.line_height, heading.h);
      continue;
    }
    const Size key = measure(row.key, point_size, HelpText::kKey);
    const Size action = measure(row.action, point_size, HelpText::kAction);
    widest_key = std::max(widest_key, key.w);
    widest_action = std::max(widest_action, action.w);
    layout.line_height = std::max({layout.line_height, key.h, action.h});
  }
  layout.margin = layout.line_height;
  layout.heading_gap = layout.line_height / 2;
  const int gap = layout.line_height;  // between the key and action columns
  layout.action_column = layout.margin + widest_key + gap;
  // A heading runs across both columns, so it widens the table only when it is longer than keys,
  // gap and actions together.
  const int table_width = std::max(widest_heading, widest_key + gap + widest_action);
  layout.box.w = table_width + 2 * layout.margin;
  layout.box.h = static_cast<int>(rows.size()) * layout.line_height +
                 std::max(headings - 1, 0) * layout.heading_gap + 2 * layout.margin;
  return layout;
}

bool Fits(const HelpLayout& layout, int width, int height) {
  return layout.box.w <= width && layout.box.h <= height;
}

}  // namespace

HelpLayout LayOutHelp(std::span<const KeyHelpRow> rows, int width, int height,
                      const MeasureText& measure) {
  // Text grows with the point size, so the sizes that fit are the ones below
  // a bound: search for it.
  int fitting = kSmallestHelpFont;
  int too_big = kLargestHelpFont + 1;
  // The answer stays in fitting <= size < too_big. From 6 and 49 the first size tried is 27,
  // leaving 27 to 49 if it fits, else 6 to 27. The smallest size is never tried, only fallen back
  // on.
  while (too_big - fitting > 1) {
    const int middle = (fitting + too_big) / 2;
    if (Fits(LayOutAt(rows, middle, measure), width, height)) {
      fitting = middle;
    } else {
      too_big = middle;
    }
  }
  // The search keeps only the size, so the layout is made once more.
  return LayOutAt(rows, fitting, measure);
}

}  // namespace tw::hosts
