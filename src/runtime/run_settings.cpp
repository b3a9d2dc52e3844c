#include "runtime/run_settings.h"

namespace tw {

RunSettings settings;

}  // namespace tw
