#include "hosts/common/key_byte_queue.h"

namespace tw::hosts {

void KeyByteQueue::Press(PcKey key, bool repeat) {
  if (repeat && count_ >= kRepeatBacklog) return;
  HeldTable(key)[key.make & 0x7F] = true;
  PushKey(key, key.make);
}

void KeyByteQueue::Release(PcKey key) {
  bool& held = HeldTable(key)[key.make & 0x7F];
  if (!held) return;
  held = false;
  PushKey(key, static_cast<uint8_t>(key.make | kScanBreakBit));
}

void KeyByteQueue::ReleaseAll() {
  for (uint8_t make = 0; make < 128; ++make) {
    Release(PcKey{make, false});
    Release(PcKey{make, true});
  }
}

void KeyByteQueue::Inject(uint8_t make) {
  Push(make);
}

void KeyByteQueue::PushKey(PcKey key, uint8_t code) {
  // The prefix and its code go in together or not at all.
  if (count_ + (key.extended ? 2 : 1) > kCapacity) return;
  if (key.extended) Push(kScanExtendedPrefix);
  Push(code);
}

void KeyByteQueue::Push(uint8_t byte) {
  if (count_ == kCapacity) return;
  bytes_[(head_ + count_) % kCapacity] = byte;
  ++count_;
}

uint8_t KeyByteQueue::Pop() {
  const uint8_t byte = bytes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return byte;
}

}  // namespace tw::hosts
