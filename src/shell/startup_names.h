// Where the background and the palette come from, decided at start-up.
#pragma once

#include <string>

namespace tw {

struct StartupNames {
  std::string background_name;  // empty: draw a frame
  std::string palette_name;     // "aa.col" or empty
};
extern StartupNames startup_names;

}  // namespace tw
