// SPDX-License-Identifier: MIT
#include "runtime/run_settings.h"

namespace tw {

RunSettings settings;

}  // namespace tw
