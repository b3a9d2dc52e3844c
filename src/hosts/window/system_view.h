// What a host needs to know of the system: the title it shows, and where the
// system's cursor is (the pointer moves it by the difference). The entry
// point fills it in, so the hosts never include the system's headers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tw::hosts {

struct CursorPosition {
  int32_t x = 0;
  int32_t y = 0;
};

struct SystemView {
  std::function<void(std::string& title)> title;
  std::function<CursorPosition()> cursor;
};

}  // namespace tw::hosts
