// SPDX-License-Identifier: MIT
// The GIF flavour of LZW: variable-width codes up to 12 bits, least
// significant bit first, in sub-blocks of at most 255 bytes, a clear code
// once the dictionary is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::hosts {

// The dictionary, (prefix code, next index) -> code, as an open-addressed
// hash table whose entries count only in the generation they were made in:
// forgetting them all is one increment, where a table indexed by code and
// index had 256 entries to clear for every code made (up to 2 MiB a
// picture). At most 4096 codes in twice as many slots keeps probes short.
class LzwDictionary {
 public:
  // Forgets every entry (and makes the table on first use).
  void Clear();

  // The slot that holds `prefix` followed by `index`, or the free one where
  // it belongs; valid until the next Add or Clear.
  std::size_t Find(uint16_t prefix, uint8_t index) const {
    const uint32_t key = Key(prefix, index);
    std::size_t slot = (key * 0x9E3779B1u) >> (32 - kSlotBits);
    while (slots_[slot].generation == generation_ && slots_[slot].entry >> kCodeBits != key) {
      slot = (slot + 1) & (kSlots - 1);
    }
    return slot;
  }
  bool Holds(std::size_t slot) const { return slots_[slot].generation == generation_; }
  uint16_t CodeAt(std::size_t slot) const {
    return static_cast<uint16_t>(slots_[slot].entry & ((1u << kCodeBits) - 1));
  }
  // Puts `code` in the free slot Find gave for `prefix` and `index`.
  void Add(std::size_t slot, uint16_t prefix, uint8_t index, uint16_t code) {
    slots_[slot] = {generation_, Key(prefix, index) << kCodeBits | code};
  }

 private:
  static constexpr int kCodeBits = 12;
  static constexpr int kSlotBits = kCodeBits + 1;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static uint32_t Key(uint16_t prefix, uint8_t index) { return uint32_t{prefix} << 8 | index; }

  struct Slot {
    uint32_t generation;  // the slot is free unless it is the current one
    uint32_t entry;       // prefix, index and code
  };
  std::vector<Slot> slots_;
  uint32_t generation_ = 0;
};

// Appends the image data of `indices`, each below 2^code_size (2 to 8: the
// fewer the bits, the shorter the codes): the code size byte, the
// sub-blocks and their terminator.
void CompressLzw(std::span<const uint8_t> indices, int code_size, LzwDictionary& dictionary,
                 std::vector<uint8_t>& out);

}  // namespace tw::hosts
