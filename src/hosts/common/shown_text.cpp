// SPDX-License-Identifier: MIT
#include "hosts/common/shown_text.h"

#include <cstdio>

namespace tw::hosts {

namespace {

// Copies text byte by byte and replaces ASCII control characters with printable escapes; bytes
// from 0x80 up, as in UTF-8 sequences, pass through unchanged.
constexpr unsigned char kDelete = 0x7F;

bool IsControl(unsigned char c) {
  return c < 0x20 || c == kDelete;
}

void AppendEscaped(unsigned char c, std::string& out) {
  switch (c) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default: {
      // Room for the backslash, the x, two digits and the terminating NUL: 0x1B becomes \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
      out += hex;
    }
  }
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      AppendEscaped(byte, out);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tw::hosts
