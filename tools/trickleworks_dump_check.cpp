// SPDX-License-Identifier: MIT
// trickleworks-dump-check DUMP...: checks state dumps for the invariants every
// frame boundary must satisfy (tools/run_invariants.h). The dumps must be
// taken where no key is held: every key counts as released. Prints one line
// per broken dump; exits 0 when every dump holds, 1 otherwise, 2 on misuse.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_invariants.h"

namespace {

constexpr std::size_t kDumpBytes = 243925;
constexpr std::size_t kParticleXOffset = 193548;
constexpr std::size_t kParticleYOffset = 213550;
constexpr std::size_t kKeyDownOffset = 243553;
constexpr std::size_t kValuesOffset = 243809;
// Positions in the dump's list of 29 values.
constexpr std::size_t kParticleCountValue = 0;
constexpr std::size_t kDriftPeriodValue = 6;
constexpr std::size_t kCursorXValue = 16;
constexpr std::size_t kCursorYValue = 17;

uint32_t Unsigned(const std::string& bytes, std::size_t offset, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}

int32_t Value(const std::string& bytes, std::size_t index) {
  return static_cast<int32_t>(Unsigned(bytes, kValuesOffset + 4 * index, 4));
}

std::vector<int16_t> Coordinates(const std::string& bytes, std::size_t offset) {
  std::vector<int16_t> values(tw::tools::kLargestParticleCount + 1, 0);  // index 0 unused
  for (std::size_t i = 1; i < values.size(); ++i)
    values[i] = static_cast<int16_t>(Unsigned(bytes, offset + 2 * (i - 1), 2));
  return values;
}

std::string Check(const std::string& bytes) {
  if (bytes.size() != kDumpBytes || bytes.compare(0, 8, "TWDUMP1\n") != 0)
    return "not a state dump";
  const std::vector<int16_t> x = Coordinates(bytes, kParticleXOffset);
  const std::vector<int16_t> y = Coordinates(bytes, kParticleYOffset);
  std::array<uint8_t, 256> key_down{};
  for (std::size_t code = 0; code < key_down.size(); ++code)
    key_down[code] = static_cast<uint8_t>(bytes[kKeyDownOffset + code]);
  tw::tools::RunSnapshot snapshot;
  snapshot.particle_count = Value(bytes, kParticleCountValue);
  snapshot.cursor_x = Value(bytes, kCursorXValue);
  snapshot.cursor_y = Value(bytes, kCursorYValue);
  snapshot.drift_period = Value(bytes, kDriftPeriodValue);
  snapshot.particle_x = x;
  snapshot.particle_y = y;
  snapshot.key_down = key_down;
  snapshot.released.fill(true);
  return tw::tools::BrokenInvariant(snapshot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: trickleworks-dump-check DUMP...\n");
    return 2;
  }
  int broken = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const std::string problem = Check(bytes); !problem.empty()) {
      std::printf("%s: %s\n", argv[i], problem.c_str());
      ++broken;
    }
  }
  return broken == 0 ? 0 : 1;
}
