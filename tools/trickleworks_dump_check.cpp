// SPDX-License-Identifier: MIT
// trickleworks-dump-check DUMP...: checks state dumps for the invariants every
// frame boundary must satisfy (tools/run_invariants.h). The dumps must be
// taken where no key is held: every key counts as released. Prints one line
// per broken dump; exits 0 when every dump holds, 1 otherwise, 2 on misuse.
//
// trickleworks-dump-check --field NAME: prints where a field of the dump
// lies, "OFFSET SIZE" in bytes, for scripts that read a dump: a block
// (key_down, particle_x, ...) or one of the trailing values (cursor_x, ...)
// by its name in docs/replay-format.md. Exits 2 for a name that is none.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_reading.h"
#include "run_invariants.h"
#include "shell/state_dump_layout.h"

namespace {

namespace dump = tw::dump;

uint32_t Unsigned(const std::string& bytes, std::size_t offset, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}

int32_t Signed32At(const std::string& bytes, const dump::Field& field) {
  return static_cast<int32_t>(Unsigned(bytes, field.offset, 4));
}

std::vector<int16_t> Coordinates(const std::string& bytes, std::size_t offset) {
  std::vector<int16_t> values(tw::tools::kLargestParticleCount + 1, 0);  // index 0 unused
  for (std::size_t i = 1; i < values.size(); ++i)
    values[i] = static_cast<int16_t>(Unsigned(bytes, offset + 2 * (i - 1), 2));
  return values;
}

std::string Check(const std::string& bytes) {
  if (bytes.size() != dump::kDumpBytes ||
      bytes.compare(dump::kHeader.offset, dump::kHeader.size, dump::kHeaderBytes) != 0)
    return "not a state dump";
  const std::vector<int16_t> x = Coordinates(bytes, dump::kParticleX.offset);
  const std::vector<int16_t> y = Coordinates(bytes, dump::kParticleY.offset);
  std::array<uint8_t, dump::kKeyDown.size> key_down{};
  for (std::size_t code = 0; code < key_down.size(); ++code)
    key_down[code] = static_cast<uint8_t>(bytes[dump::kKeyDown.offset + code]);
  tw::tools::RunSnapshot snapshot;
  snapshot.particle_count = Signed32At(bytes, dump::ValueNamed("particle_count"));
  snapshot.cursor_x = Signed32At(bytes, dump::ValueNamed("cursor_x"));
  snapshot.cursor_y = Signed32At(bytes, dump::ValueNamed("cursor_y"));
  snapshot.drift_period = Signed32At(bytes, dump::ValueNamed("drift_period"));
  snapshot.particle_x = x;
  snapshot.particle_y = y;
  snapshot.key_down = key_down;
  snapshot.released.fill(true);
  return tw::tools::BrokenInvariant(snapshot);
}

// A file that cannot be read, or is larger than a dump, is no dump either.
std::string DumpBytes(const char* path) {
  std::vector<uint8_t> bytes;
  tw::platform::ReadWholeFile(path, dump::kDumpBytes, bytes);
  return {bytes.begin(), bytes.end()};
}

int PrintField(const char* name) {
  const std::optional<dump::Field> field = dump::FieldNamed(name);
  if (!field) {
    std::fprintf(stderr, "trickleworks-dump-check: the dump has no field named %s\n", name);
    return 2;
  }
  std::printf("%zu %zu\n", field->offset, field->size);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--field") == 0) return PrintField(argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: trickleworks-dump-check DUMP...\n");
    return 2;
  }
  int broken = 0;
  for (int i = 1; i < argc; ++i) {
    if (const std::string problem = Check(DumpBytes(argv[i])); !problem.empty()) {
      std::printf("%s: %s\n", argv[i], problem.c_str());
      ++broken;
    }
  }
  return broken == 0 ? 0 : 1;
}
