// SPDX-License-Identifier: MIT
#include "hosts/pictures/median_cut.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tw::hosts {

namespace {

// Lets the loops below address red, green and blue as channels 0, 1 and 2; any other number would
// read blue.
uint8_t Component(const Colour6& colour, int channel) {
  if (channel == 0) return colour.red;
  return channel == 1 ? colour.green : colour.blue;
}

// A run of the working order: [begin, end).
struct Box {
  std::size_t begin = 0;
  std::size_t end = 0;
  int widest_channel = 0;
  int low = 0;    // that channel's least value
  // Highest minus lowest value, so 0 means a single colour, the input colours being distinct.
  int width = 0;  // its range
};

// Keeps the input in place and reorders only order_, a permutation of input positions in which
// each box is one run. Sorting inside a box therefore leaves the other boxes valid. The colours
// are only viewed, so they must outlive the cutter.
class Cutter {
 public:
  explicit Cutter(std::span<const WeightedColour> colours) : colours_(colours) {
    order_.resize(colours.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
  }

  std::vector<Box> Cut(std::size_t max_groups) {
    std::vector<Box> boxes{Measured({0, order_.size()})};
    while (boxes.size() < max_groups) {
      const auto widest = std::max_element(
          boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.width < b.width; });
      if (widest->width == 0) break;  // every box holds a single colour
      // A copy, because *widest is overwritten before box.end is used for the second half. The
      // push_back comes last, since it may reallocate and invalidate the iterator.
      const Box box = *widest;
      // Reorders the run, so it must come before either half is measured.
      const std::size_t split = MedianSplit(box);
      *widest = Measured({box.begin, split});
      boxes.push_back(Measured({split, box.end}));
    }
    return boxes;
  }

  Colour6 MeanOf(const Box& box) const {
    std::array<uint64_t, 3> sums{};
    uint64_t pixels = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      const WeightedColour& c = colours_[order_[i]];
      for (int channel = 0; channel < 3; ++channel) {
        sums[static_cast<std::size_t>(channel)] +=
            uint64_t{Component(c.colour, channel)} * c.pixels;
      }
      pixels += c.pixels;
    }
    // Adding half the divisor rounds to nearest: value 10 on 3 pixels and 20 on 1 give (50 + 2) /
    // 4 = 13. The divisor is not 0, as a box holds at least one colour and each colour at least
    // one pixel.
    const auto mean = [&](std::size_t channel) {
      return static_cast<uint8_t>((sums[channel] + pixels / 2) / pixels);
    };
    return {mean(0), mean(1), mean(2)};
  }

  std::size_t ColourAt(std::size_t position) const { return order_[position]; }

 private:
  // Expects a box with only begin and end set: the search for the widest channel starts from a
  // width of 0.
  Box Measured(Box box) const {
    std::array<int, 3> low{63, 63, 63};
    std::array<int, 3> high{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (std::size_t channel = 0; channel < 3; ++channel) {
        const int value = Component(colours_[order_[i]].colour, static_cast<int>(channel));
        low[channel] = std::min(low[channel], value);
        high[channel] = std::max(high[channel], value);
      }
    }
    for (int channel = 0; channel < 3; ++channel) {
      const auto c = static_cast<std::size_t>(channel);
      // Strictly greater, so on equal ranges red goes before green and green before blue.
      if (high[c] - low[c] > box.width) {
        box.width = high[c] - low[c];
        box.widest_channel = channel;
      }
    }
    box.low = low[static_cast<std::size_t>(box.widest_channel)];
    return box;
  }

  // Sorts the box along its widest channel and splits it where half of its
  // pixels lie before; both halves keep at least one colour. A counting sort
  // over the channel's range in the box: stable, and linear in the box.
  std::size_t MedianSplit(const Box& box) {
    const auto slot = [&](std::size_t i) {
      return static_cast<std::size_t>(Component(colours_[order_[i]].colour, box.widest_channel) -
                                      box.low);
    };
    // One slot per value, plus one because counts are stored a place higher. Slots 0, 2, 0 with
    // width 2 count as 0, 2, 0, 1 and sum to 0, 2, 2, 3: slot 0 starts at 0 and slot 2 at 2.
    starts_.assign(static_cast<std::size_t>(box.width) + 2, 0);
    for (std::size_t i = box.begin; i < box.end; ++i) ++starts_[slot(i) + 1];
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    sorted_.resize(box.end - box.begin);
    // slot() reads order_, so the sorted run is built aside and copied back only when complete.
    for (std::size_t i = box.begin; i < box.end; ++i) sorted_[starts_[slot(i)]++] = order_[i];
    std::copy(sorted_.begin(), sorted_.end(),
              order_.begin() + static_cast<std::ptrdiff_t>(box.begin));
    uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours_[order_[i]].pixels;
    uint64_t before = 0;
    // Colours of 5, 1 and 1 pixels split after the first; 1, 1 and 5 split before the last, where
    // the loop stops to leave it a colour. Equal channel values may end up on both sides.
    std::size_t split = box.begin;
    while (split < box.end - 1 && 2 * before < total) before += colours_[order_[split++]].pixels;
    // The bounds are in order only for two colours or more, which a width above 0 guarantees.
    return std::clamp(split, box.begin + 1, box.end - 1);
  }

  std::span<const WeightedColour> colours_;
  std::vector<std::size_t> order_;
  std::vector<std::size_t> sorted_;  // a box's order while it is sorted
  std::vector<std::size_t> starts_;  // where each value's colours go
};

}  // namespace

ColourGroups MedianCut(std::span<const WeightedColour> colours, std::size_t max_groups) {
  ColourGroups groups;
  groups.group_of.resize(colours.size());
  // Colours that fit are passed through exactly, with no averaging; an empty input gives no
  // groups.
  if (colours.size() <= max_groups) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      groups.group_of[i] = static_cast<uint32_t>(i);
      groups.colours.push_back(colours[i].colour);
    }
    return groups;
  }
  Cutter cutter(colours);
  for (const Box& box : cutter.Cut(max_groups)) {
    const auto group = static_cast<uint32_t>(groups.colours.size());
    groups.colours.push_back(cutter.MeanOf(box));
    // Box positions refer to the working order, so ColourAt turns each back into an input index.
    for (std::size_t i = box.begin; i < box.end; ++i) groups.group_of[cutter.ColourAt(i)] = group;
  }
  return groups;
}

}  // namespace tw::hosts
