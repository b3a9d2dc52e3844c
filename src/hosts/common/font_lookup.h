// SPDX-License-Identifier: MIT
// Where the F1 help looks for its font: the file TRICKLEWORKS_FONT names,
// then DejaVu Sans under fonts/ in each data folder of the XDG base
// directories (XDG_DATA_HOME, then XDG_DATA_DIRS), in the layouts of the
// common distributions (Debian's fonts-dejavu-core first).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/window_settings.h"

namespace tw::hosts {

// The font files to try, in order; the first that opens is used.
std::vector<std::string> HelpFontCandidates(const std::optional<std::string>& chosen,
                                            const EnvironmentLookup& variable);

}  // namespace tw::hosts
