// SPDX-License-Identifier: MIT
// The particle-count prompt's answer, any text to a count: always odd within
// 1..10001, decided by the line's first 255 characters only, and for a plain
// number the count the prompt's rules give.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sim/particle_store.h"

namespace {

constexpr std::size_t kLineLimit = 255;

// The rules for a line of one to nine decimal digits: the low 16 bits as a
// signed number, a negative one as none, at most 10001, none as 1000, an
// even count one more.
int ExpectedForDigits(std::string_view digits) {
  int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  int count = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  if (count < 0) count = 0;
  if (count > 10001) count = 10001;
  if (count == 0) count = 1000;
  if (count % 2 == 0) ++count;
  return count;
}

bool IsPlainNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using tw::fuzz::Expect;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const int count = tw::ParticleCountFromLine(line);
  Expect(count >= 1 && count <= 10001 && count % 2 == 1,
         "count " + std::to_string(count) + " is not odd within 1..10001");
  const std::string_view counted = line.substr(0, kLineLimit);
  Expect(tw::ParticleCountFromLine(counted) == count,
         "characters after the 255th changed the count");
  if (IsPlainNumber(counted)) {
    Expect(count == ExpectedForDigits(counted),
           "'" + std::string(counted) + "' gave " + std::to_string(count));
  }
  return 0;
}
