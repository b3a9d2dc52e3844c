// SPDX-License-Identifier: MIT
// The text shown on the cleared console after the run.
#pragma once

namespace tw {

void WriteCredits();

}  // namespace tw
