// SPDX-License-Identifier: MIT
#include "sim/particle_store.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "gfx/screen.h"
#include "platform/array_index.h"
#include "platform/word16.h"
#include "runtime/run_settings.h"
#include "sim/change_marks.h"

namespace tw {

ParticleStore particles;

namespace {

constexpr std::size_t kLineLimit = 255;  // the DOS line buffer keeps no more
constexpr int16_t kDefaultCount = 1000;
constexpr int16_t kRejoinCount = 101;
constexpr int16_t kGroup = 100;
constexpr int16_t kAddLimit = 9900;
constexpr uint8_t kStartHeat = 18;

std::optional<int> DigitValue(char c, int base) {
  int value = 0;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (base == 16 && c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (base == 16 && c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else {
    return std::nullopt;
  }
  return value;
}

// The console's number conversion: blanks, an optional sign, then decimal
// digits or "$" and hex digits to the end of the line; anything else, or a
// value outside the signed 32-bit range, reads as 0.
int32_t LineToNumber(std::string_view line) {
  std::size_t pos = line.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  bool negative = false;
  if (line[pos] == '+' || line[pos] == '-') negative = line[pos++] == '-';
  int base = 10;
  if (pos < line.size() && line[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos == line.size()) return 0;
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
  int64_t magnitude = 0;
  for (; pos < line.size(); ++pos) {
    const std::optional<int> digit = DigitValue(line[pos], base);
    if (!digit) return 0;
    magnitude = magnitude * base + *digit;
    if (magnitude > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void Erase(int32_t i) {
  Plot(particles.particle_x[At(i)], particles.particle_y[At(i)], 0);
}

int16_t KeepWithinCapacity(int32_t count, int16_t floor_value, int32_t floor_limit) {
  if (count > kParticleCapacity) return kParticleCapacity;
  if (count <= floor_limit) return floor_value;
  return static_cast<int16_t>(count);
}

}  // namespace

int16_t ParticleCountFromLine(std::string_view line) {
  int16_t count = Wrap16(LineToNumber(line.substr(0, std::min(line.size(), kLineLimit))));
  // A negative count could never be used; it counts as no entry at all.
  if (count < 0) count = 0;
  if (count > kParticleCapacity) count = kParticleCapacity;
  if (count == 0) count = kDefaultCount;
  if (count % 2 == 0) ++count;
  return count;
}

void SeedParticles(int16_t n, int16_t fire_column) {
  if (n < 1) return;
  const int32_t column = fire_column;
  const int32_t last = std::min<int32_t>(n, kParticleCapacity);
  for (int32_t i = 1; i <= last; ++i) {
    if (settings.fire_mode) {
      particles.particle_x[At(i)] = Wrap16(column + i % 10);
      particles.particle_y[At(i)] = static_cast<int16_t>(10 + (i / 10) % 5);
    } else {
      particles.particle_x[At(i)] = static_cast<int16_t>(100 + i % 30);
      particles.particle_y[At(i)] = static_cast<int16_t>(10 + (i / 30) % 10);
    }
    particles.particle_heat[At(i)] = kStartHeat;
  }
  MarkPositions(1, last);
}

void ResetParticles(int16_t fire_column) {
  for (int32_t i = 1; i <= particles.particle_count; ++i) Erase(i);
  SeedParticles(particles.particle_count, fire_column);
}

void AddParticles() {
  const int32_t count = particles.particle_count;
  const int32_t m = count + kGroup;
  if (count >= 1 && count < kAddLimit) {
    for (int32_t i = count + 1; i <= count + kGroup; ++i) {
      particles.particle_x[At(i)] = static_cast<int16_t>(((m / i) + i) % 50 + 100);
      particles.particle_y[At(i)] = static_cast<int16_t>((i / (m / 4)) % 10 + 10);
    }
    MarkPositions(count + 1, count + kGroup);
  }
  particles.particle_count = KeepWithinCapacity(count + kGroup, kRejoinCount, 0);
}

void RemoveParticles() {
  const int32_t count = particles.particle_count;
  // Every removal that leaves particles erases the hundred that go, also at
  // 103 and 105, so no leaving particle stays behind as a fixed pixel.
  if (count > kRejoinCount) {
    for (int32_t i = count - (kGroup - 1); i <= count; ++i) Erase(i);
  }
  particles.particle_count = KeepWithinCapacity(count - kGroup, kRejoinCount, 1);
}

}  // namespace tw
