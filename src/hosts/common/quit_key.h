// SPDX-License-Identifier: MIT
// A request to end the run (the window closed, Ctrl+C, the page's restart,
// the end of a script) reaches the system as a keyboard would give it: Esc's
// make code, the key that ends its loop.
#pragma once

#include "hosts/common/key_byte_queue.h"

namespace tw::hosts {

// Esc's make code straight to the keyboard handler.
void RaiseQuitKey();

class QuitKey {
 public:
  void Request() { requested_ = true; }
  bool requested() const { return requested_; }
  void Reset() { requested_ = delivered_ = false; }

  // After a request, Esc once: behind the keys already queued.
  void QueueInto(KeyByteQueue& keys);
  // After a request, Esc once, straight to the handler.
  void Raise();

 private:
  bool requested_ = false;
  bool delivered_ = false;
};

}  // namespace tw::hosts
