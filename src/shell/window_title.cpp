// SPDX-License-Identifier: MIT
#include "shell/window_title.h"

#include <charconv>

#include "runtime/run_settings.h"
#include "sim/particle_store.h"

namespace tw {

namespace {

void AppendNumber(std::string& text, int value) {
  char digits[12];
  // to_chars adds no terminating zero, so result.ptr marks the end. Twelve characters suffice for
  // a 32-bit int: -2147483648 takes eleven.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// Fire takes precedence, so gravity shows in the name only when fire is off.
const char* MotionName() {
  if (settings.fire_mode) return "fire";
  return settings.gravity ? "liquid" : "gas";
}

}  // namespace

void ComposeWindowTitle(std::string& title) {
  title += "Trickleworks - ";
  AppendNumber(title, particles.particle_count);
  // Only 1 is singular; an empty store reads "0 particles".
  title += particles.particle_count == 1 ? " particle - " : " particles - ";
  title += MotionName();
  if (settings.boil_mode) title += ", boil";
  if (settings.drift_mode) title += ", drift";
  if (!settings.running) title += " - paused";
}

}  // namespace tw
