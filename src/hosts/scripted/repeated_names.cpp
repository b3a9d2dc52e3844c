// SPDX-License-Identifier: MIT
#include "hosts/scripted/repeated_names.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tw::hosts {

namespace {

// Each key is a name's 32-bit hash above its place in the list. Sorted by
// the hash, in two stable passes of 16 bits each, so names of one hash stay
// in list order. Reads and writes memory in order, unlike a hash table.
void SortByHash(std::vector<uint64_t>& keys) {
  // A few names: a plain sort of the keys (hash, then place) is the same
  // order, without the passes' 512 KiB of counts.
  if (keys.size() < (std::size_t{1} << 14)) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::vector<uint64_t> sorted(keys.size());
  for (const int shift : {32, 48}) {
    std::vector<std::size_t> starts(std::size_t{1} << 16);
    for (const uint64_t key : keys) ++starts[(key >> shift) & 0xFFFF];
    std::size_t at = 0;
    for (std::size_t& start : starts) {
      const std::size_t count = start;
      start = at;
      at += count;
    }
    for (const uint64_t key : keys) sorted[starts[(key >> shift) & 0xFFFF]++] = key;
    keys.swap(sorted);
  }
}

uint32_t HashOf(std::string_view name) {
  const uint64_t hash = std::hash<std::string_view>{}(name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

std::optional<RepeatedName> FirstRepeatedName(std::span<const platform::ProvidedFile> files) {
  if (files.size() < 2) return std::nullopt;
  std::vector<uint64_t> keys;
  keys.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    keys.push_back(uint64_t{HashOf(files[i].name)} << 32 | (i & 0xFFFFFFFFu));
  }
  SortByHash(keys);
  const auto place = [](uint64_t key) { return static_cast<std::size_t>(key & 0xFFFFFFFFu); };
  std::optional<RepeatedName> found;
  std::vector<std::size_t> same_hash;
  for (std::size_t run = 0, end = 0; run < keys.size(); run = end) {
    end = run + 1;
    while (end < keys.size() && keys[end] >> 32 == keys[run] >> 32) ++end;
    if (end - run == 1) continue;
    // Names of one hash (a handful, or many made to collide) sorted by
    // name, then place: the first two of a name are side by side.
    same_hash.clear();
    for (std::size_t i = run; i < end; ++i) same_hash.push_back(place(keys[i]));
    std::sort(same_hash.begin(), same_hash.end(), [&](std::size_t a, std::size_t b) {
      const int order = files[a].name.compare(files[b].name);
      return order != 0 ? order < 0 : a < b;
    });
    for (std::size_t i = 1; i < same_hash.size(); ++i) {
      if (files[same_hash[i]].name != files[same_hash[i - 1]].name) continue;
      if (!found || same_hash[i] < found->second)
        found = RepeatedName{same_hash[i - 1], same_hash[i]};
      while (i + 1 < same_hash.size() && files[same_hash[i + 1]].name == files[same_hash[i]].name)
        ++i;
    }
  }
  return found;
}

}  // namespace tw::hosts
