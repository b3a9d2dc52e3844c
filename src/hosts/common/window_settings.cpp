// SPDX-License-Identifier: MIT
#include "hosts/common/window_settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "hosts/common/shown_text.h"

namespace tw::hosts {
namespace {

// Empty counts as not set, so VAR= on a command line switches a setting off.
std::optional<std::string_view> Value(const EnvironmentLookup& variable, const char* name) {
  // The view borrows the characters the lookup returned, so it must not be kept; settings that
  // outlast the call copy it into a string.
  const char* value = variable(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string_view(value);
}

// TRICKLEWORKS_FULLSCREEN=yes gives "trickleworks: TRICKLEWORKS_FULLSCREEN=yes is not 0 or 1;
// using a window". The fallback is only wording here: it has to be kept in step with the defaults
// in WindowSettings.
std::string Problem(const char* name, std::string_view value, const char* expected,
                    const char* fallback) {
  // The value as typed, with control characters escaped: the problem stays one line.
  return "trickleworks: " + std::string(name) + "=" + ShownText(value) + " is not " + expected +
         "; using " + fallback;
}

void ReadSpeed(const EnvironmentLookup& variable, WindowSettingsRead& read) {
  const auto value = Value(variable, "TRICKLEWORKS_SPEED");
  if (!value) return;
  int speed = -1;
  // Parsing stops at the first character that does not fit, so "70fps" yields 70 with end short of
  // the value's end, which the test below turns down. A number too large for an int sets error
  // instead.
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), speed);
  // Digits only: "-0" is no number of frames.
  if (error == std::errc{} && end == value->data() + value->size() && value->front() != '-' &&
      speed >= 0 && speed <= kFastestFrameRate) {
    read.settings.frames_per_second = speed;
    return;
  }
  read.problems.push_back(Problem("TRICKLEWORKS_SPEED", *value,
                                  "a number of frames per second from 0 (unpaced) to 1000", "70"));
}

void ReadAspect(const EnvironmentLookup& variable, WindowSettingsRead& read) {
  const auto value = Value(variable, "TRICKLEWORKS_ASPECT");
  if (!value) return;
  if (*value == "square") {
    read.settings.aspect = Aspect::kSquarePixels;
  } else if (*value != "4:3") {
    // "4:3" itself needs no assignment, being the default already; only other words end up here.
    read.problems.push_back(Problem("TRICKLEWORKS_ASPECT", *value, "\"4:3\" or \"square\"", "4:3"));
  }
}

// The match is exact, so "true" or "01" is reported as a problem and the window stays the default.
void ReadFullscreen(const EnvironmentLookup& variable, WindowSettingsRead& read) {
  const auto value = Value(variable, "TRICKLEWORKS_FULLSCREEN");
  if (!value) return;
  if (*value == "1") {
    read.settings.fullscreen = true;
  } else if (*value != "0") {
    read.problems.push_back(Problem("TRICKLEWORKS_FULLSCREEN", *value, "0 or 1", "a window"));
  }
}

}  // namespace

// Each reader touches only its own setting, so one bad value does not disturb the others, and
// problems are listed in the order of the calls. The two paths are taken as typed, without a check
// that the files exist.
WindowSettingsRead ReadWindowSettings(const EnvironmentLookup& variable) {
  WindowSettingsRead read;
  ReadSpeed(variable, read);
  ReadAspect(variable, read);
  ReadFullscreen(variable, read);
  if (const auto path = Value(variable, "TRICKLEWORKS_RECORD")) read.settings.record_path = *path;
  if (const auto path = Value(variable, "TRICKLEWORKS_FONT")) read.settings.font_path = *path;
  return read;
}

WindowSettings WindowSettingsFromEnvironment() {
  // The lookup is passed in, so the parsing itself depends neither on the process environment nor
  // on standard error.
  const WindowSettingsRead read =
      ReadWindowSettings([](const char* name) { return std::getenv(name); });
  for (const std::string& problem : read.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  return read.settings;
}

}  // namespace tw::hosts
