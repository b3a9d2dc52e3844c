// SPDX-License-Identifier: MIT
#include "hosts/common/quit_key.h"

#include "platform/scan_codes.h"
#include "platform/services.h"

namespace tw::hosts {

// Delivers a quit request as Esc, queued or by keyboard interrupt; both ways share delivered_, so
// a second call does nothing until Reset.
void RaiseQuitKey() {
  platform::RaiseInterrupt(platform::Irq::kKeyboard, kScanEsc);
}

void QuitKey::QueueInto(KeyByteQueue& keys) {
  if (!requested_ || delivered_) return;
  delivered_ = true;
  keys.Inject(kScanEsc);
}

void QuitKey::Raise() {
  if (!requested_ || delivered_) return;
  delivered_ = true;
  RaiseQuitKey();
}

}  // namespace tw::hosts
