// SPDX-License-Identifier: MIT
// Key presses and releases as scan-code bytes waiting for a frame boundary,
// and which keys are held.
//
// The command step acts only on the last byte it finds, so a make code and
// its break code handed over at one boundary would cancel: a tap shorter than
// a frame would be lost. Each boundary therefore takes the bytes up to and
// including the first make code and leaves the rest for the next one.
//
// When keys come faster than the frames take them the queue fills. A full
// queue drops what the system can do without, repeats first, then taps
// (a press whose release waits behind it, dropped together); room for the
// release of every held key is kept aside, so a release is never lost and
// no key stays down in the system after it went up.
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
  // Whether a key of this make code is held, plain or behind the prefix.
  bool Held(uint8_t make) const {
    return make < held_.size() && (held_[make] || held_extended_[make]);
  }
  // Codes waiting, a prefix and its code counting as one.
  std::size_t size() const { return count_; }

 private:
  // Codes, not bytes: an extended key's prefix is sent with its code. With
  // every key's release kept room for, what no drop can free (per key one
  // release whose press is gone, one press, the room for its release) is at
  // most three codes a key, so a new press always finds room.
  static constexpr std::size_t kCapacity = 1024;
  // Repeats beyond this backlog are dropped, as a full keyboard buffer would
  // drop them; presses and releases are kept.
  static constexpr std::size_t kRepeatBacklog = 16;
  // Kept free for one injected code besides the releases.
  static constexpr std::size_t kInjectRoom = 1;

  enum class Kind : uint8_t { kPress, kRepeat, kRelease, kInjected };
  struct Code {
    uint8_t byte = 0;
    bool extended = false;
    Kind kind = Kind::kPress;
  };

  // Whether `codes` more fit beside the room kept for releases and, unless
  // `injected`, for an injected code; drops repeats and then taps until they do.
  bool MakeRoom(std::size_t codes, bool injected);
  std::size_t Free(bool injected) const;
  bool DropOldestRepeat();
  bool DropOldestTap();
  void Erase(std::size_t position);
  Code& At(std::size_t position) { return codes_[(head_ + position) % kCapacity]; }
  void Push(const Code& code);
  Code Pop();
  std::array<bool, 128>& HeldTable(PcKey key) { return key.extended ? held_extended_ : held_; }

  std::array<Code, kCapacity> codes_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::size_t held_count_ = 0;  // each held key has room kept for its release
  std::size_t repeats_ = 0;     // repeats waiting
  std::array<bool, 128> held_{};
  std::array<bool, 128> held_extended_{};
};

template <typename Deliver>
void KeyByteQueue::HandOver(Deliver&& deliver) {
  while (count_ > 0) {
    const Code code = Pop();
    if (code.extended) deliver(kScanExtendedPrefix);
    deliver(code.byte);
    if (code.byte != 0 && code.byte < kScanBreakBit) return;
  }
}

}  // namespace tw::hosts
