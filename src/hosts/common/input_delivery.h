// SPDX-License-Identifier: MIT
// The one place where a host's input reaches the system. Between frames the
// host puts its key and pointer events into the queues; at each frame
// boundary Deliver hands the system what is due (Esc first once the run is
// to end, then the key bytes up to the first make code, then the pointer's
// packets) and keeps what it delivered for the recording. A run played from
// a recording goes through the same place (DeliverFrom), so whatever
// observes the boundaries sees every byte the system received, however it
// came.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/common/delivered_bytes.h"
#include "hosts/common/key_byte_queue.h"
#include "hosts/common/pointer_packets.h"
#include "hosts/common/quit_key.h"
#include "hosts/common/recording_hook.h"
#include "hosts/common/system_view.h"

namespace tw::hosts {

class InputDelivery {
 public:
  KeyByteQueue& keys() { return keys_; }
  PointerQueue& pointer() { return pointer_; }

  // Every boundary's bytes from now on go to the recording too (null: none).
  void RecordInto(RecordingHook* recorder) { recorder_ = recorder; }

  // The host lost the keyboard: every held key goes up and no button stays
  // down, releases the system would never see otherwise.
  void ReleaseAll() {
    keys_.ReleaseAll();
    pointer_.SetButtons({});
  }

  // At boundary `boundary`, the system's cursor at `cursor`: what the queues
  // hold for it, behind Esc once `quit` asks for the end, and behind
  // `releases` (break codes of keys the system has down that are no longer
  // held, after going back in time).
  const DeliveredBytes& Deliver(uint32_t boundary, QuitKey& quit, CursorPosition cursor,
                                std::span<const uint8_t> releases = {}) {
    return DeliverAfter([](DeliveredBytes&) {}, boundary, quit, cursor, releases);
  }
  // The same behind what before(DeliveredBytes&) delivers first (the last
  // bytes of a recording the person plays on after).
  template <typename Before>
  const DeliveredBytes& DeliverAfter(Before&& before, uint32_t boundary, QuitKey& quit,
                                     CursorPosition cursor, std::span<const uint8_t> releases) {
    return DeliverFrom(boundary, [&](DeliveredBytes& delivered) {
      before(delivered);
      for (const uint8_t byte : releases) delivered.Key(byte);
      quit.QueueInto(keys_);
      keys_.HandOver([&delivered](uint8_t byte) { delivered.Key(byte); });
      pointer_.HandOver(cursor.x, cursor.y, [&delivered](uint8_t byte) { delivered.Mouse(byte); });
    });
  }

  // At boundary `boundary`, what source(DeliveredBytes&) delivers instead of
  // the queues (the bytes of a recording played).
  template <typename Source>
  const DeliveredBytes& DeliverFrom(uint32_t boundary, Source&& source) {
    delivered_.Clear();
    source(delivered_);
    if (recorder_ != nullptr) delivered_.Record(*recorder_, boundary);
    return delivered_;
  }

 private:
  KeyByteQueue keys_;
  PointerQueue pointer_;
  DeliveredBytes delivered_;
  RecordingHook* recorder_ = nullptr;
};

}  // namespace tw::hosts
