// SPDX-License-Identifier: MIT
// The program's only loop: one pass is a frame.
#pragma once

namespace tw {

// Runs frames until the last keyboard byte at a frame's end is Esc's make code.
void RunSimulation();

}  // namespace tw
