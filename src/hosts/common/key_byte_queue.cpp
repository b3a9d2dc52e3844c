// SPDX-License-Identifier: MIT
#include "hosts/common/key_byte_queue.h"

namespace tw::hosts {

void KeyByteQueue::Press(PcKey key, bool repeat) {
  bool& held = HeldTable(key)[key.make & 0x7F];
  if (held) {
    // Another make code of a held key: a repeat, the first thing to drop.
    if (repeat && count_ >= kRepeatBacklog) return;
    if (Free(false) < 1) return;
    Push({key.make, key.extended, Kind::kRepeat});
    return;
  }
  // A key not held goes down, even if the desktop calls it a repeat (its
  // press came before the window had the keyboard). The make code, and room
  // kept for the break code to come: with every drop done there always is.
  if (!MakeRoom(2, false)) return;  // not held, so its release sends nothing
  held = true;
  ++held_count_;
  Push({key.make, key.extended, Kind::kPress});
}

void KeyByteQueue::Release(PcKey key) {
  bool& held = HeldTable(key)[key.make & 0x7F];
  if (!held) return;
  held = false;
  --held_count_;  // the room kept for this break code
  Push({BreakCode(key.make), key.extended, Kind::kRelease});
}

void KeyByteQueue::ReleaseAll() {
  for (uint8_t make = 0; make < 128; ++make) {
    Release(PcKey{make, false});
    Release(PcKey{make, true});
  }
}

void KeyByteQueue::Inject(uint8_t make) {
  if (MakeRoom(1, true)) Push({make, false, Kind::kInjected});
}

std::size_t KeyByteQueue::Free(bool injected) const {
  const std::size_t kept = held_count_ + (injected ? 0 : kInjectRoom);
  return count_ + kept >= kCapacity ? 0 : kCapacity - count_ - kept;
}

bool KeyByteQueue::MakeRoom(std::size_t codes, bool injected) {
  while (Free(injected) < codes) {
    if (!DropOldestRepeat() && !DropOldestTap()) return false;
  }
  return true;
}

bool KeyByteQueue::DropOldestRepeat() {
  if (repeats_ == 0) return false;
  for (std::size_t i = 0; i < count_; ++i) {
    if (At(i).kind == Kind::kRepeat) {
      Erase(i);
      return true;
    }
  }
  return false;
}

// A press with its own break code behind it: without both, the system sees
// the key as it was, up.
bool KeyByteQueue::DropOldestTap() {
  for (std::size_t i = 0; i < count_; ++i) {
    const Code press = At(i);
    if (press.kind != Kind::kPress) continue;
    const uint8_t release = BreakCode(press.byte);
    for (std::size_t j = i + 1; j < count_; ++j) {
      const Code& later = At(j);
      if (later.extended != press.extended || (later.byte & 0x7F) != press.byte) continue;
      if (later.kind != Kind::kRelease || later.byte != release) break;  // pressed again first
      Erase(j);
      Erase(i);
      return true;
    }
  }
  return false;
}

// What is dropped is mostly near the front: the shorter side moves up.
void KeyByteQueue::Erase(std::size_t position) {
  if (At(position).kind == Kind::kRepeat) --repeats_;
  if (position < count_ / 2) {
    for (std::size_t i = position; i > 0; --i) At(i) = At(i - 1);
    head_ = (head_ + 1) % kCapacity;
  } else {
    for (std::size_t i = position; i + 1 < count_; ++i) At(i) = At(i + 1);
  }
  --count_;
}

void KeyByteQueue::Push(const Code& code) {
  if (count_ == kCapacity) return;  // cannot happen: releases have room kept
  codes_[(head_ + count_) % kCapacity] = code;
  ++count_;
  if (code.kind == Kind::kRepeat) ++repeats_;
}

KeyByteQueue::Code KeyByteQueue::Pop() {
  const Code code = codes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  if (code.kind == Kind::kRepeat) --repeats_;
  return code;
}

}  // namespace tw::hosts
