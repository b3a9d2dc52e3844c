// SPDX-License-Identifier: MIT
#include "hosts/web/page_arguments.h"

#include <charconv>
#include <string_view>

namespace tw::hosts {
namespace {

// A whole number within 0..largest, digits only, or the fallback.
template <typename Number>
Number NumberOr(const char* text, Number largest, Number fallback) {
  const std::string_view digits(text);
  // from_chars would accept a minus sign for a signed type, so "-5" has to be turned away first.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return fallback;
  Number value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Refuses overflow, trailing characters as in "60x", and values above the largest, which take
  // the fallback rather than being clamped.
  if (error != std::errc{} || end != digits.data() + digits.size() || value > largest) {
    return fallback;
  }
  return value;
}

}  // namespace

PageArguments ReadPageArguments(int argc, const char* const* argv) {
  PageArguments page;
  if (argc > 1) page.frames_per_second = NumberOr(argv[1], kFastestFrameRate, kOriginalFrameRate);
  if (argc > 2) page.hold_boundary = NumberOr<uint32_t>(argv[2], UINT32_MAX, 0);
  // Only this one argument is passed on; later ones are ignored.
  if (argc > 3) page.command_line.emplace_back(argv[3]);
  return page;
}

}  // namespace tw::hosts
