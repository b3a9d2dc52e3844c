// SPDX-License-Identifier: MIT
#include "hosts/scripted/base64.h"

#include <array>

namespace tw::hosts {

namespace {

// Turns bytes into base64 text and back, three bytes to four digits at a time. The alphabet serves
// both ways: encoding indexes it directly, and decoding uses a reverse table built from it at
// compile time. Both keep a group's bits in one integer, first byte highest, and treat a short
// last group apart.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> MakeValues() {
  std::array<int, 256> values{};
  values.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return values;
}
constexpr std::array<int, 256> kValues = MakeValues();

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group =
        (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (const int shift : {18, 12, 6, 0}) text += kAlphabet[(group >> shift) & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return text;
  // One or two bytes remain; the missing ones count as zero bits, which the decoder insists on.
  uint32_t group = uint32_t{bytes[i]} << 16;
  if (left == 2) group |= uint32_t{bytes[i + 1]} << 8;
  text += kAlphabet[(group >> 18) & 63];
  text += kAlphabet[(group >> 12) & 63];
  text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  text += '=';
  return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  // A third '=' or one further forward stays among the digits and is refused there, since the
  // table has no value for it.
  const std::size_t digits = text.size() - padding;
  for (std::size_t i = 0; i < digits; ++i) {
    // The cast keeps characters above 127 from becoming negative indexes.
    const int value = kValues[static_cast<unsigned char>(text[i])];
    if (value == kNotInAlphabet) return std::nullopt;
    group = (group << 6) | static_cast<uint32_t>(value);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      // Cleared so that after the loop group holds only the digits of a short last group.
      group = 0;
    }
  }
  if (padding == 0) return bytes;
  // The last group: 2 digits for one byte, 3 for two; the bits past them must be 0.
  const unsigned last_digits = 4 - static_cast<unsigned>(padding);
  // Two digits leave 12 - 8 = 4 spare bits, three leave 18 - 16 = 2. "QQ==" gives 1040, whose low
  // 4 bits are 0, and 1040 >> 4 is 65; "QR==" gives 1041 and is refused.
  const unsigned spare_bits = last_digits * 6 - (last_digits - 1) * 8;
  if ((group & ((1u << spare_bits) - 1)) != 0) return std::nullopt;
  group >>= spare_bits;
  if (last_digits == 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
  bytes.push_back(static_cast<uint8_t>(group));
  return bytes;
}

}  // namespace tw::hosts
