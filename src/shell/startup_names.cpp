// SPDX-License-Identifier: MIT
#include "shell/startup_names.h"

namespace tw {

StartupNames startup_names;

}  // namespace tw
