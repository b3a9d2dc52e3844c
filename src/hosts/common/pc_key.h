// SPDX-License-Identifier: MIT
// A key as the system sees it: its position's set-1 make code, and whether it
// comes behind the E0h prefix. Apart from the SDL table, so that hosts
// without SDL can queue keys too.
#pragma once

#include <cstdint>

#include "platform/scan_codes.h"

namespace tw::hosts {

struct PcKey {
  uint8_t make = 0;       // 01h..7Fh
  bool extended = false;  // sent behind the E0h prefix
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

}  // namespace tw::hosts
