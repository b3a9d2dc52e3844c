// SPDX-License-Identifier: MIT
#include "hosts/pictures/colour_tally.h"

#include <algorithm>

namespace tw::hosts {

namespace {

// One table per thread indexed by key, all zero between calls: clearing
// only the entries used keeps an import proportional to its colours.
class KeyTable {
 public:
  KeyTable() : table_(Table()) {}
  KeyTable(const KeyTable&) = delete;
  KeyTable& operator=(const KeyTable&) = delete;
  ~KeyTable() {
    for (const uint32_t key : used_) table_[key] = 0;
  }

  uint32_t& operator[](uint32_t key) { return table_[key]; }
  // Before an entry is first changed, so that it is cleared however the call ends.
  void Use(uint32_t key) { used_.push_back(key); }
  std::vector<uint32_t>& used() { return used_; }

 private:
  static std::vector<uint32_t>& Table() {
    thread_local std::vector<uint32_t> table(kColourKeys);
    return table;
  }

  std::vector<uint32_t>& table_;
  std::vector<uint32_t> used_;
};

}  // namespace

ColourTally TallyColours(std::span<const uint32_t> keys) {
  KeyTable counts;
  for (const uint32_t key : keys) {
    if (key >= kColourKeys) continue;
    if (counts[key] == 0) counts.Use(key);
    ++counts[key];
  }
  ColourTally tally;
  tally.keys = counts.used();
  std::sort(tally.keys.begin(), tally.keys.end());
  tally.pixels.reserve(tally.keys.size());
  for (const uint32_t key : tally.keys) tally.pixels.push_back(counts[key]);
  return tally;
}

std::vector<uint32_t> PlacesInTally(std::span<const uint32_t> keys, const ColourTally& tally) {
  // Places are stored one up, so that zero means a key not in the tally.
  KeyTable places;
  places.used().reserve(tally.keys.size());
  for (std::size_t i = 0; i < tally.keys.size(); ++i) {
    places.Use(tally.keys[i]);
    places[tally.keys[i]] = static_cast<uint32_t>(i + 1);
  }
  const auto none = static_cast<uint32_t>(tally.keys.size());
  std::vector<uint32_t> result(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    result[i] = keys[i] < kColourKeys && places[keys[i]] != 0 ? places[keys[i]] - 1 : none;
  }
  return result;
}

}  // namespace tw::hosts
