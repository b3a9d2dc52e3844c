// SPDX-License-Identifier: MIT
// The mode flags cannot change inside a pass, so each pass is compiled once
// per combination of the flags that steer its work: WithFlagsFixed turns
// run-time flags into template arguments, so a pass names its flags once
// instead of a ladder of if/else per flag.
#pragma once

namespace tw {

// Calls body.template operator()<f1, f2, ...>() with the values of flags, in
// their order: for a lambda []<bool kA, bool kB>() {...} and flags a, b.
template <bool... kFixed, typename Body>
inline void WithFlagsFixed(Body&& body) {
  body.template operator()<kFixed...>();
}

template <bool... kFixed, typename Body, typename... Flags>
inline void WithFlagsFixed(Body&& body, bool flag, Flags... rest) {
  if (flag) {
    WithFlagsFixed<kFixed..., true>(body, rest...);
  } else {
    WithFlagsFixed<kFixed..., false>(body, rest...);
  }
}

}  // namespace tw
