// SPDX-License-Identifier: MIT
#include "hosts/pictures/gif_writer.h"

#include <algorithm>
#include <cstring>

#include "hosts/common/colour_widening.h"

namespace tw::hosts {

namespace {

constexpr std::size_t kRegisterBytes = 768;
constexpr uint8_t kSixBits = 0x3F;
constexpr int kMinimumCodeSize = 8;
constexpr uint16_t kClearCode = 256;
constexpr uint16_t kEndCode = 257;
constexpr uint16_t kFirstFreeCode = 258;
constexpr uint16_t kLastCode = 4095;  // 12 bits

void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// LZW codes, least significant bit first, cut into sub-blocks of at most 255
// bytes.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  ~CodeWriter() {
    if (bit_count_ > 0) Byte(static_cast<uint8_t>(bits_));
    EndBlock();
    out_.push_back(0);  // the block terminator
  }
  CodeWriter(const CodeWriter&) = delete;
  CodeWriter& operator=(const CodeWriter&) = delete;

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

// Compresses the indices; `children` is the dictionary's storage, 4096 x 256.
void Compress(std::span<const uint8_t> indices, std::vector<uint16_t>& children,
              std::vector<uint8_t>& out) {
  out.push_back(kMinimumCodeSize);
  CodeWriter writer(out);
  uint16_t next_code = kFirstFreeCode;
  int width = kMinimumCodeSize + 1;
  // A code's children are cleared when it is made, so only the roots need it.
  auto reset = [&] {
    std::fill_n(children.data(), 256 * 256, uint16_t{0});
    next_code = kFirstFreeCode;
    width = kMinimumCodeSize + 1;
  };
  // As decoders expect: a code goes out at the current width, which grows
  // once the next code to be made no longer fits in it.
  auto emit = [&](uint16_t code) {
    writer.Code(code, width);
    if (next_code >= (1u << width) && width < 12) ++width;
  };
  reset();
  emit(kClearCode);
  if (indices.empty()) {
    emit(kEndCode);
    return;
  }
  uint16_t current = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const uint8_t byte = indices[i];
    const std::size_t slot = std::size_t{current} * 256 + byte;
    if (children[slot] != 0) {
      current = children[slot];
      continue;
    }
    emit(current);
    if (next_code >= kLastCode) {
      emit(kClearCode);
      reset();
    } else {
      children[slot] = next_code;
      std::fill_n(children.data() + std::size_t{next_code} * 256, 256, uint16_t{0});
      ++next_code;
    }
    current = byte;
  }
  emit(current);
  emit(kEndCode);
}

}  // namespace

GifWriter::GifWriter(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale < 1 ? 1 : scale) {}

void GifWriter::AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                           uint16_t delay) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (pixels.size() < count || registers.size() < kRegisterBytes) return;
  pixels = pixels.first(count);
  std::vector<uint8_t> six_bits(kRegisterBytes);
  for (std::size_t i = 0; i < kRegisterBytes; ++i) six_bits[i] = registers[i] & kSixBits;
  if (pictures_ == 0) WriteHeader(six_bits);
  const Rectangle area =
      pictures_ == 0 ? Rectangle{0, 0, width_, height_} : ChangedRectangle(pixels, six_bits);
  // Graphic control: shown for `delay`, then left in place for the next one.
  bytes_.insert(bytes_.end(), {0x21, 0xF9, 0x04, 0x04});
  last_delay_at_ = bytes_.size();
  PutWord(bytes_, delay);
  bytes_.insert(bytes_.end(), {0x00, 0x00});
  // Image descriptor, with a local colour table when the colours differ
  // from the global table's.
  const bool own_colours = six_bits != global_registers_;
  bytes_.push_back(0x2C);
  PutWord(bytes_, static_cast<unsigned>(area.left * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.top * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.width * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.height * scale_));
  bytes_.push_back(own_colours ? 0x87 : 0x00);
  if (own_colours) WriteColourTable(six_bits);
  WriteImage(pixels, area);
  previous_pixels_.assign(pixels.begin(), pixels.end());
  previous_registers_ = std::move(six_bits);
  ++pictures_;
}

void GifWriter::SetLastDelay(uint16_t delay) {
  if (pictures_ == 0) return;
  bytes_[last_delay_at_] = static_cast<uint8_t>(delay & 0xFF);
  bytes_[last_delay_at_ + 1] = static_cast<uint8_t>(delay >> 8);
}

void GifWriter::WriteHeader(std::span<const uint8_t> registers) {
  const char* signature = "GIF89a";
  bytes_.insert(bytes_.end(), signature, signature + 6);
  PutWord(bytes_, static_cast<unsigned>(width_ * scale_));
  PutWord(bytes_, static_cast<unsigned>(height_ * scale_));
  bytes_.insert(bytes_.end(), {0xF7, 0x00, 0x00});  // a global table of 256, 8 bits of colour
  WriteColourTable(registers);
  global_registers_.assign(registers.begin(), registers.end());
  // Loop for ever.
  const char* application = "NETSCAPE2.0";
  bytes_.insert(bytes_.end(), {0x21, 0xFF, 0x0B});
  bytes_.insert(bytes_.end(), application, application + 11);
  bytes_.insert(bytes_.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
}

GifWriter::Rectangle GifWriter::ChangedRectangle(std::span<const uint8_t> pixels,
                                                 std::span<const uint8_t> registers) const {
  // A pixel looks different when its index changed, or its colour did.
  bool colour_changed[256];
  for (std::size_t i = 0; i < 256; ++i) {
    colour_changed[i] = std::memcmp(&registers[3 * i], &previous_registers_[3 * i], 3) != 0;
  }
  int left = width_;
  int right = -1;
  int top = height_;
  int bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      const uint8_t index = pixels[row + static_cast<std::size_t>(x)];
      if (index == previous_pixels_[row + static_cast<std::size_t>(x)] && !colour_changed[index])
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Nothing changed: one pixel, as it was, since a picture needs one.
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

void GifWriter::WriteColourTable(std::span<const uint8_t> registers) {
  for (std::size_t i = 0; i < kRegisterBytes; ++i) bytes_.push_back(WidenComponent(registers[i]));
}

void GifWriter::WriteImage(std::span<const uint8_t> pixels, const Rectangle& area) {
  const std::size_t scale = static_cast<std::size_t>(scale_);
  const std::size_t stored_width = static_cast<std::size_t>(area.width) * scale;
  rows_.resize(stored_width * static_cast<std::size_t>(area.height) * scale);
  uint8_t* out = rows_.data();
  for (int y = area.top; y < area.top + area.height; ++y) {
    const uint8_t* row = pixels.data() +
                         static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(area.left);
    for (std::size_t copy = 0; copy < scale; ++copy) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(area.width); ++x) {
        std::fill_n(out, scale, row[x]);
        out += scale;
      }
    }
  }
  children_.resize(std::size_t{kLastCode + 1} * 256);
  Compress(rows_, children_, bytes_);
}

std::vector<uint8_t> GifWriter::Finish() const {
  if (pictures_ == 0) return {};
  std::vector<uint8_t> file = bytes_;
  file.push_back(0x3B);
  return file;
}

uint16_t GifPace::NextDelay() {
  // The time shown so far, in centiseconds rounded to the nearest, at 70 frames a second.
  auto shown = [this](uint64_t pictures) { return (pictures * frames_ * 100 + 35) / 70; };
  const uint64_t delay = shown(shown_ + 1) - shown(shown_);
  ++shown_;
  return static_cast<uint16_t>(std::min<uint64_t>(delay, 65535));
}

}  // namespace tw::hosts
