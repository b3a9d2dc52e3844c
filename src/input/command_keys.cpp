#include "input/command_keys.h"

namespace tw {

// Not built yet: the command table.
void HandleCommandKeys() {}

}  // namespace tw
