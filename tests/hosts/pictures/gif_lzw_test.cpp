// SPDX-License-Identifier: MIT
// The LZW compressor against a plain one written here (a code x index table
// cleared whole, the bits gathered before they are cut into sub-blocks): the
// same bytes for every kind of picture, one dictionary reused throughout as
// the writers of a thread reuse it.
#include "hosts/pictures/gif_lzw.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace tw::hosts {
namespace {

std::vector<uint8_t> PlainLzw(const std::vector<uint8_t>& indices, int code_size) {
  const int clear = 1 << code_size;
  const int end = clear + 1;
  std::vector<std::vector<int>> table(4096, std::vector<int>(256, -1));
  std::vector<bool> bits;
  int next = clear + 2;
  int width = code_size + 1;
  auto put = [&](int code) {
    for (int b = 0; b < width; ++b) bits.push_back(((code >> b) & 1) != 0);
    if (next >= (1 << width) && width < 12) ++width;
  };
  auto start_over = [&] {
    for (auto& row : table) row.assign(256, -1);
    next = clear + 2;
    width = code_size + 1;
  };
  put(clear);
  if (!indices.empty()) {
    std::size_t prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      const std::size_t c = indices[i];
      if (table[prefix][c] >= 0) {
        prefix = static_cast<std::size_t>(table[prefix][c]);
        continue;
      }
      put(static_cast<int>(prefix));
      if (next >= 4095) {
        put(clear);
        start_over();
      } else {
        table[prefix][c] = next++;
      }
      prefix = c;
    }
    put(static_cast<int>(prefix));
  }
  put(end);
  std::vector<uint8_t> packed((bits.size() + 7) / 8);
  for (std::size_t b = 0; b < bits.size(); ++b) {
    if (bits[b]) packed[b / 8] |= static_cast<uint8_t>(1u << (b % 8));
  }
  std::vector<uint8_t> out{static_cast<uint8_t>(code_size)};
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, packed.size() - at);
    out.push_back(static_cast<uint8_t>(size));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  out.push_back(0);
  return out;
}

struct Case {
  std::string name;
  int code_size;
  std::vector<uint8_t> indices;
};

std::vector<uint8_t> Random(std::size_t count, int colours, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, colours - 1);
  std::vector<uint8_t> out(count);
  for (uint8_t& index : out) index = static_cast<uint8_t>(pick(random));
  return out;
}

// A 640 x 400 picture of sky over a settled pile: a rising slope of sand
// grains in a few shades, a wall down each side.
std::vector<uint8_t> SettledPile() {
  constexpr int kW = 640;
  constexpr int kH = 400;
  std::mt19937 random(7);
  std::vector<uint8_t> out(kW * kH, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int surface = 250 - (x < kW / 2 ? x : kW - x) / 4;
      uint8_t& pixel = out[static_cast<std::size_t>(y * kW + x)];
      if (x < 8 || x >= kW - 8) {
        pixel = 15;
      } else if (y >= surface) {
        pixel = static_cast<uint8_t>(40 + random() % 4);
      }
    }
  }
  return out;
}

// 8-bit indices whose neighbouring pairs are all different, so that every
// index after the first makes a code: 3838 of them fill the dictionary (codes
// 258 to 4094), one more makes the encoder clear it.
std::vector<uint8_t> EveryPairNew(std::size_t count) {
  std::vector<bool> used(256 * 256, false);
  std::vector<uint8_t> out = {0};
  while (out.size() < count) {
    int next = 255;
    while (used[std::size_t{out.back()} * 256 + static_cast<std::size_t>(next)]) --next;
    used[std::size_t{out.back()} * 256 + static_cast<std::size_t>(next)] = true;
    out.push_back(static_cast<uint8_t>(next));
  }
  return out;
}

TEST(GifLzw, MatchesAPlainCompressorByteForByte) {
  const std::vector<Case> cases = {
      {"empty", 2, {}},
      {"one pixel", 8, {200}},
      {"flat", 2, std::vector<uint8_t>(640 * 400, 1)},
      {"flat, eight bits", 8, std::vector<uint8_t>(640 * 400, 255)},
      {"two colours", 2, Random(640 * 400, 2, 1)},
      {"random, 256 colours", 8, Random(640 * 400, 256, 2)},
      {"random, 16 colours", 4, Random(640 * 400, 16, 3)},
      {"full dictionary", 8, EveryPairNew(3838)},
      {"full dictionary, then its clear", 8, EveryPairNew(3839)},
      {"full dictionary, cleared and filled again", 8, EveryPairNew(3839 * 3)},
      {"settled pile", 6, SettledPile()},
  };
  LzwDictionary dictionary;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + ", round " + std::to_string(round));
      std::vector<uint8_t> out = {0xAB};  // what was already written stays
      CompressLzw(c.indices, c.code_size, dictionary, out);
      const std::vector<uint8_t> plain = PlainLzw(c.indices, c.code_size);
      ASSERT_EQ(out.size(), plain.size() + 1);
      EXPECT_EQ(out[0], 0xAB);
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin() + 1));
    }
  }
}

}  // namespace
}  // namespace tw::hosts
