// SPDX-License-Identifier: MIT
#include "hosts/common/help_layout.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tw::hosts {
namespace {

// A row as it is drawn at one size: the action's lines, and their widths.
struct RowLines {
  std::vector<std::string> lines;
  int width = 0;  // the widest line, or the heading
};

// The words of the text on lines no wider than `room`, broken at blanks and
// after hyphens (a file name pattern is one long word otherwise); a piece
// wider than that keeps a line of its own. No room limit keeps the text on
// one line.
RowLines Wrap(const char* text, HelpText kind, int point_size, std::optional<int> room,
              const MeasureText& measure) {
  RowLines row;
  const std::string_view whole(text);
  if (!room || measure(text, point_size, kind).w <= *room) {
    row.lines.emplace_back(whole);
    row.width = measure(text, point_size, kind).w;
    return row;
  }
  const auto close_line = [&](std::string& line) {
    row.width = std::max(row.width, measure(line.c_str(), point_size, kind).w);
    row.lines.push_back(std::move(line));
    line.clear();
  };
  std::string line;
  bool blank_before = false;
  std::size_t start = 0;
  while (start < whole.size()) {
    if (whole[start] == ' ') {
      blank_before = true;
      ++start;
      continue;
    }
    std::size_t end = whole.find_first_of(" -", start);
    end = end == std::string_view::npos ? whole.size() : (whole[end] == '-' ? end + 1 : end);
    const std::string_view piece = whole.substr(start, end - start);
    start = end;
    std::string longer = line;
    if (!longer.empty() && blank_before) longer += ' ';
    longer += piece;
    blank_before = false;
    if (!line.empty() && measure(longer.c_str(), point_size, kind).w > *room) {
      close_line(line);
      longer = std::string(piece);
    }
    line = std::move(longer);
  }
  if (!line.empty()) close_line(line);
  return row;
}

// The rows in `columns` columns side by side, the actions wrapped to fit
// `width` (no wrapping without it).
HelpLayout LayOutAt(std::span<const KeyHelpRow> rows, int point_size, int columns,
                    std::optional<int> width, const MeasureText& measure) {
  HelpLayout layout;
  layout.point_size = point_size;
  layout.columns = columns;
  int widest_key = 0;
  for (const KeyHelpRow& row : rows) {
    const HelpText kind = row.key == nullptr ? HelpText::kHeading : HelpText::kAction;
    layout.line_height = std::max(layout.line_height, measure(row.action, point_size, kind).h);
    if (row.key == nullptr) continue;
    const Size key = measure(row.key, point_size, HelpText::kKey);
    widest_key = std::max(widest_key, key.w);
    layout.line_height = std::max(layout.line_height, key.h);
  }
  layout.margin = layout.line_height;
  layout.heading_gap = layout.line_height / 2;
  const int gap = layout.line_height;  // between a key and its action
  // Two columns fill the area: half the margins, and a gap as wide as one.
  if (columns > 1) layout.margin = layout.line_height / 2;
  const int column_gap = layout.line_height;
  std::optional<int> room;  // for an action's lines
  if (width) {
    const int column_width = (*width - 2 * layout.margin - (columns - 1) * column_gap) / columns;
    room = column_width - widest_key - gap;
    // Too narrow to read: such a layout never fits.
    if (*room < 4 * point_size) {
      layout.box = {INT_MAX, INT_MAX};
      return layout;
    }
  }
  std::vector<RowLines> drawn;
  drawn.reserve(rows.size());
  for (const KeyHelpRow& row : rows) {
    drawn.push_back(row.key == nullptr
                        ? Wrap(row.action, HelpText::kHeading, point_size, {}, measure)
                        : Wrap(row.action, HelpText::kAction, point_size, room, measure));
  }
  // The height of rows [first, last) as one column.
  const auto height_of = [&](std::size_t first, std::size_t last) {
    int height = 0;
    for (std::size_t i = first; i < last; ++i) {
      if (rows[i].key == nullptr && i > first) height += layout.heading_gap;
      height += static_cast<int>(drawn[i].lines.size()) * layout.line_height;
    }
    return height;
  };
  // Where each column starts: the split that makes the taller column lowest,
  // or one at a heading that makes it at most two lines taller, so that a
  // group stays whole.
  std::vector<std::size_t> starts{0};
  if (columns == 2 && rows.size() > 1) {
    const auto taller = [&](std::size_t split) {
      return std::max(height_of(0, split), height_of(split, rows.size()));
    };
    std::size_t best = 1;
    std::optional<std::size_t> at_heading;
    for (std::size_t split = 1; split < rows.size(); ++split) {
      if (taller(split) < taller(best)) best = split;
      if (rows[split].key == nullptr && (!at_heading || taller(split) < taller(*at_heading))) {
        at_heading = split;
      }
    }
    if (at_heading && taller(*at_heading) <= taller(best) + 2 * layout.line_height) {
      best = *at_heading;
    }
    starts.push_back(best);
  }
  starts.push_back(rows.size());
  int x = layout.margin;
  int tallest = 0;
  for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
    int column_width = 0;
    for (std::size_t i = starts[c]; i < starts[c + 1]; ++i) {
      column_width =
          std::max(column_width,
                   rows[i].key == nullptr ? drawn[i].width : widest_key + gap + drawn[i].width);
    }
    const int action_x = x + widest_key + gap;
    if (c == 0) layout.action_column = action_x;
    int y = layout.margin;
    for (std::size_t i = starts[c]; i < starts[c + 1]; ++i) {
      if (rows[i].key == nullptr) {
        if (i > starts[c]) y += layout.heading_gap;
        layout.pieces.push_back({drawn[i].lines[0], HelpText::kHeading, x, y});
        y += layout.line_height;
        continue;
      }
      layout.pieces.push_back({rows[i].key, HelpText::kKey, x, y});
      for (std::string& line : drawn[i].lines) {
        layout.pieces.push_back({std::move(line), HelpText::kAction, action_x, y});
        y += layout.line_height;
      }
    }
    tallest = std::max(tallest, y - layout.margin);
    x += column_width + column_gap;
  }
  layout.box.w = x - column_gap + layout.margin;
  layout.box.h = tallest + 2 * layout.margin;
  return layout;
}

bool Fits(const HelpLayout& layout, int width, int height) {
  return layout.box.w <= width && layout.box.h <= height;
}

}  // namespace

HelpLayout LayOutHelp(std::span<const KeyHelpRow> rows, int width, int height,
                      const MeasureText& measure) {
  std::optional<HelpLayout> best;
  for (const int columns : {1, 2}) {
    // Text grows with the point size, so the sizes that fit are the ones
    // below a bound: search for it.
    if (!Fits(LayOutAt(rows, kSmallestHelpFont, columns, width, measure), width, height)) continue;
    int fitting = kSmallestHelpFont;
    int too_big = kLargestHelpFont + 1;
    while (too_big - fitting > 1) {
      const int middle = (fitting + too_big) / 2;
      if (Fits(LayOutAt(rows, middle, columns, width, measure), width, height)) {
        fitting = middle;
      } else {
        too_big = middle;
      }
    }
    if (!best || fitting > best->point_size)
      best = LayOutAt(rows, fitting, columns, width, measure);
  }
  if (best) return std::move(*best);
  return LayOutAt(rows, kSmallestHelpFont, 1, std::nullopt, measure);
}

}  // namespace tw::hosts
