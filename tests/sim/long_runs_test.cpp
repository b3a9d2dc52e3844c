// SPDX-License-Identifier: MIT
// Long whole runs at 10001 particles in every mode, through the headless
// runner: every dump the scripts in long_runs/ write must be the one the
// program wrote before its passes were made fast (digests.txt), byte for
// byte, so that no fast pass changes a single pixel, position, heat or flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/replay_runner.h"

namespace tw {
namespace {

using testing::ReplayDir;

std::string ReadSource(const std::string& name) {
  std::ifstream file(std::string(TRICKLEWORKS_LONG_RUNS_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// FNV-1a, 64 bits: enough to tell two dumps apart, and simple to recompute.
uint64_t Digest(const std::string& bytes) {
  uint64_t digest = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    digest ^= static_cast<uint8_t>(c);
    digest *= 0x100000001b3u;
  }
  return digest;
}

// Dump file name to digest, for the dumps of one script.
std::map<std::string, uint64_t> ExpectedDigests(const std::string& script) {
  std::map<std::string, uint64_t> digests;
  std::istringstream lines(ReadSource("digests.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#' || line.rfind(script + "_", 0) != 0) continue;
    std::istringstream fields(line);
    std::string name;
    std::string hex;
    fields >> name >> hex;
    digests[name] = std::stoull(hex, nullptr, 16);
  }
  return digests;
}

class LongRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LongRunTest, EveryDumpAsBefore) {
  const std::string script = GetParam();
  const std::map<std::string, uint64_t> expected = ExpectedDigests(script);
  ASSERT_FALSE(expected.empty()) << script;
  ReplayDir dir;
  const testing::ReplayResult result = dir.Run(ReadSource(script + ".txt"));
  ASSERT_EQ(result.status, 0) << result.err;
  for (const auto& [name, digest] : expected) {
    EXPECT_EQ(Digest(dir.ReadFile(name)), digest) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LongRunTest,
                         ::testing::Values("liquid", "smooth", "gas", "fire", "boil",
                                           "weightless_fire"),
                         [](const auto& param_info) { return std::string(param_info.param); });

}  // namespace
}  // namespace tw
