// SPDX-License-Identifier: MIT
// The command step: acts once per pass on the key table and the last byte.
#pragma once

namespace tw {

void HandleCommandKeys();

}  // namespace tw
