// SPDX-License-Identifier: MIT
// The window's settings, read from the environment:
//   TRICKLEWORKS_SPEED       frames per second, 0..1000 (0: unpaced); 70
//   TRICKLEWORKS_ASPECT      "4:3" (the original screen's shape) or "square"
//   TRICKLEWORKS_FULLSCREEN  "1" starts fullscreen, "0" in a window
//   TRICKLEWORKS_RECORD      a file to record the run into as a replay script
//   TRICKLEWORKS_FONT        a TrueType font file for the F1 help
// A value that cannot be used is reported and the default is used instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

inline constexpr int kOriginalFrameRate = 70;  // the refresh rate of mode 13h
inline constexpr int kFastestFrameRate = 1000;

struct WindowSettings {
  int frames_per_second = kOriginalFrameRate;  // 0: as fast as possible
  Aspect aspect = Aspect::kFourByThree;
  bool fullscreen = false;
  std::optional<std::string> record_path;
  std::optional<std::string> font_path;  // tried before the usual places
};

struct WindowSettingsRead {
  WindowSettings settings;
  std::vector<std::string> problems;  // one line each, ready for standard error
};

// variable(name) returns the variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;
WindowSettingsRead ReadWindowSettings(const EnvironmentLookup& variable);

// The settings from this process's environment; each problem is written to
// standard error and its default used.
WindowSettings WindowSettingsFromEnvironment();

}  // namespace tw::hosts
