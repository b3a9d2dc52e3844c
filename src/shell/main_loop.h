// SPDX-License-Identifier: MIT
// The program's only loop: one pass is a frame.
#pragma once

namespace tw {

// What the loop itself carries from one frame to the next.
struct LoopState {
  bool step_pending = false;  // this frame runs a single step
};
extern LoopState loop_state;

// Runs frames until the last keyboard byte at a frame's end is Esc's make code.
void RunSimulation();

// One frame after its boundary: everything the loop does between two calls
// of platform::FrameBoundary. Returns false when the frame ended the run.
// A host that brings back an earlier moment runs the frames after it with
// this, from inside its boundary.
bool RunFrame();

}  // namespace tw
