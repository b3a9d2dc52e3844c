// Key presses and releases as scan-code bytes waiting for a frame boundary,
// and which keys are held.
//
// The command step acts only on the last byte it finds, so a make code and
// its break code handed over at one boundary would cancel: a tap shorter than
// a frame would be lost. Each boundary therefore takes the bytes up to and
// including the first make code and leaves the rest for the next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hosts/common/pc_key.h"

namespace tw::hosts {

class KeyByteQueue {
 public:
  // A key went down, or the system repeats a held key: its make code.
  void Press(PcKey key, bool repeat);
  // A key went up: its break code, if it was held.
  void Release(PcKey key);
  // The window lost the keyboard: every held key goes up.
  void ReleaseAll();
  // A make code that belongs to no held key (Esc when the window is closed).
  void Inject(uint8_t make);

  // Hands the bytes due at this boundary to deliver(byte), in order.
  template <typename Deliver>
  void HandOver(Deliver&& deliver);

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::size_t kCapacity = 1024;
  // Repeats beyond this backlog are dropped, as a full keyboard buffer would
  // drop them; presses and releases are kept.
  static constexpr std::size_t kRepeatBacklog = 16;

  void PushKey(PcKey key, uint8_t code);
  void Push(uint8_t byte);
  uint8_t Pop();
  std::array<bool, 128>& HeldTable(PcKey key) { return key.extended ? held_extended_ : held_; }

  std::array<uint8_t, kCapacity> bytes_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::array<bool, 128> held_{};
  std::array<bool, 128> held_extended_{};
};

template <typename Deliver>
void KeyByteQueue::HandOver(Deliver&& deliver) {
  while (count_ > 0) {
    uint8_t byte = Pop();
    if (byte == kScanExtendedPrefix && count_ > 0) {
      deliver(byte);
      byte = Pop();
    }
    deliver(byte);
    if (byte != 0 && byte < kScanBreakBit) return;
  }
}

}  // namespace tw::hosts
