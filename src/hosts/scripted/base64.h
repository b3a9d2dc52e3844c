// SPDX-License-Identifier: MIT
// Standard base64 (RFC 4648, with "=" padding and no blanks), for the whole
// files a replay script carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::hosts {

std::string EncodeBase64(std::span<const uint8_t> bytes);

// The bytes, or nothing when the text is not canonical base64: a length
// that is no multiple of four, a character outside the alphabet, padding
// anywhere but at the end, or bits set beyond the last byte.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace tw::hosts
