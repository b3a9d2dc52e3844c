// SPDX-License-Identifier: MIT
// What a host needs to know of the system: the title it shows, where the
// system's cursor is (the pointer moves it by the difference), the scene
// as walls alone, without particles or the marker (for saving it), and the
// count and mode flags (for the status line). The entry
// point fills it in, so the hosts never include the system's headers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "hosts/common/run_flags.h"
#include "platform/picture_size.h"

namespace tw::hosts {

struct CursorPosition {
  int32_t x = 0;
  int32_t y = 0;
};

struct SystemView {
  std::function<void(std::string& title)> title;
  std::function<CursorPosition()> cursor;
  std::function<void(std::span<uint8_t, kScreenBytes> scene)> scene;
  std::function<RunFlags()> flags;
};

}  // namespace tw::hosts
