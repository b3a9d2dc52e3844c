// SPDX-License-Identifier: MIT
#include "hosts/pictures/gif_lzw.h"

#include <algorithm>

namespace tw::hosts {

namespace {

constexpr uint16_t kLastCode = 4095;  // 12 bits

// LZW codes, least significant bit first, cut into sub-blocks of at most 255
// bytes.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  CodeWriter(const CodeWriter&) = delete;
  CodeWriter& operator=(const CodeWriter&) = delete;

  // Not in a destructor: what it writes can fail to find memory.
  void Finish() {
    if (bit_count_ > 0) Byte(static_cast<uint8_t>(bits_));
    EndBlock();
    out_.push_back(0);  // the block terminator
  }

  void Code(uint16_t code, int width) {
    bits_ |= uint32_t{code} << bit_count_;
    bit_count_ += width;
    while (bit_count_ >= 8) {
      Byte(static_cast<uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      bit_count_ -= 8;
    }
  }

 private:
  void Byte(uint8_t byte) {
    block_[block_size_++] = byte;
    if (block_size_ == 255) EndBlock();
  }
  void EndBlock() {
    if (block_size_ == 0) return;
    out_.push_back(static_cast<uint8_t>(block_size_));
    out_.insert(out_.end(), block_, block_ + block_size_);
    block_size_ = 0;
  }

  std::vector<uint8_t>& out_;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
  uint8_t block_[255] = {};
  std::size_t block_size_ = 0;
};

}  // namespace

void LzwDictionary::Clear() {
  if (slots_.empty()) slots_.assign(kSlots, Slot{0, 0});
  // Generation 0 marks a never-used slot; once every 2^32 clears the
  // generations wrap and the slots are cleared for real.
  if (++generation_ == 0) {
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    generation_ = 1;
  }
}

void CompressLzw(std::span<const uint8_t> indices, int code_size, LzwDictionary& dictionary,
                 std::vector<uint8_t>& out) {
  const uint16_t clear_code = static_cast<uint16_t>(1u << code_size);
  const uint16_t end_code = clear_code + 1;
  const uint16_t first_free_code = clear_code + 2;
  out.push_back(static_cast<uint8_t>(code_size));
  CodeWriter writer(out);
  uint16_t next_code = first_free_code;
  int width = code_size + 1;
  auto reset = [&] {
    dictionary.Clear();
    next_code = first_free_code;
    width = code_size + 1;
  };
  // As decoders expect: a code goes out at the current width, which grows
  // once the next code to be made no longer fits in it.
  auto emit = [&](uint16_t code) {
    writer.Code(code, width);
    if (next_code >= (1u << width) && width < 12) ++width;
  };
  reset();
  emit(clear_code);
  if (indices.empty()) {
    emit(end_code);
    writer.Finish();
    return;
  }
  uint16_t current = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const uint8_t index = indices[i];
    const std::size_t slot = dictionary.Find(current, index);
    if (dictionary.Holds(slot)) {
      current = dictionary.CodeAt(slot);
      continue;
    }
    emit(current);
    if (next_code >= kLastCode) {
      emit(clear_code);
      reset();
    } else {
      dictionary.Add(slot, current, index, next_code);
      ++next_code;
    }
    current = index;
  }
  emit(current);
  emit(end_code);
  writer.Finish();
}

}  // namespace tw::hosts
