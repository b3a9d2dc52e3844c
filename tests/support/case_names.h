// SPDX-License-Identifier: MIT
// Table cases show by their `name` in test output. A test file brings this in
// with `using ::tw::testing::PrintTo;` in the namespace of its case structs,
// where GoogleTest's printer finds it; a case without a name field gets a
// PrintTo of its own that says what it is. `NameFromCase` also gives each
// case's test its name, in the characters GoogleTest allows.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace tw::testing {

template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct NameFromCase {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char c : std::string(info.param.name)) {
      name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    // Two cases may read the same once punctuation is folded.
    return name + "_" + std::to_string(info.index);
  }
};

}  // namespace tw::testing
