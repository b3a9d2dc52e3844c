// Table cases show by their `name` in test output. A test file brings this in
// with `using ::tw::testing::PrintTo;` in the namespace of its case structs,
// where GoogleTest's printer finds it.
#pragma once

#include <ostream>

namespace tw::testing {

template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace tw::testing
