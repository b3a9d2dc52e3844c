// SPDX-License-Identifier: MIT
#include "hosts/pictures/gif_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "hosts/common/colour_widening.h"
#include "hosts/pictures/gif_lzw.h"

namespace tw::hosts {

namespace {

constexpr std::size_t kRegisterBytes = 768;
constexpr std::ptrdiff_t kHeaderBytes = 13;  // signature and screen descriptor
constexpr uint8_t kSixBits = 0x3F;

// Low byte first: 640 (0x0280) goes out as 0x80, 0x02. Bits above the sixteenth are dropped.
void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Scratch space every writer of a thread shares, since a picture is encoded
// whole before the next: the LZW dictionary (64 KiB) would otherwise be held
// by each capture open at once.
struct SharedScratch {
  LzwDictionary dictionary;
  std::vector<uint8_t> stored;  // a picture's indices as stored, whole
  std::vector<uint8_t> rows;    // the rectangle's indices as stored, scaled
};

SharedScratch& Scratch() {
  thread_local SharedScratch scratch;
  return scratch;
}

constexpr uint32_t kUnassigned = 0xFFFFFFFF;

void PutColourTable(std::vector<uint8_t>& out, const std::array<uint32_t, 256>& table) {
  for (const uint32_t colour : table) {
    // A spare entry is never shown; black keeps the file plain.
    const uint32_t shown = colour == kUnassigned ? 0 : colour;
    out.push_back(WidenComponent(static_cast<uint8_t>((shown >> 12) & kSixBits)));
    out.push_back(WidenComponent(static_cast<uint8_t>((shown >> 6) & kSixBits)));
    out.push_back(WidenComponent(static_cast<uint8_t>(shown & kSixBits)));
  }
}

}  // namespace

GifWriter::GifWriter(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale < 1 ? 1 : scale) {
  shared_.fill(kUnassigned);
}

std::size_t GifWriter::memory() const {
  return sizeof(*this) + bytes_.capacity() + previous_.capacity();
}

void GifWriter::AddPicture(std::span<const uint8_t> pixels, std::span<const uint8_t> registers,
                           uint16_t delay) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (pixels.size() < count || registers.size() < kRegisterBytes) return;
  pixels = pixels.first(count);
  Table colours;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto six = [&](std::size_t at) { return static_cast<Colour>(registers[at] & kSixBits); };
    colours[i] = (six(3 * i) << 12) | (six(3 * i + 1) << 6) | six(3 * i + 2);
  }
  bool used[256] = {};
  for (const uint8_t index : pixels) used[index] = true;
  if (pictures_ == 0) WriteHeader();
  const bool shared = MapIntoSharedTable(colours, used);
  if (pictures_ == 0) {
    // Entries of one colour share a place, so even a picture that shows
    // every entry (the palette strips) leaves places spare; the first of
    // them stands for the pixels a later picture leaves as they were.
    for (int i = 0; i < 256 && transparent_ < 0; ++i) {
      if (shared_[static_cast<std::size_t>(i)] == kUnassigned) transparent_ = i;
    }
  }
  const Table& table = shared ? shared_ : colours;
  std::vector<uint8_t>& stored = Scratch().stored;
  stored.resize(count);
  for (std::size_t i = 0; i < count; ++i) stored[i] = shared ? entry_of_[pixels[i]] : pixels[i];
  const Rectangle area =
      pictures_ == 0 ? Rectangle{0, 0, width_, height_} : ChangedRectangle(stored, table);
  // Within the shared table an index is always the same colour, so a pixel
  // whose index stayed can be left as it was.
  const int transparent = pictures_ > 0 && shared && previous_shared_ ? transparent_ : -1;
  // Graphic control: shown for `delay`, then left in place for the next one.
  bytes_.insert(bytes_.end(), {0x21, 0xF9, 0x04});
  bytes_.push_back(transparent >= 0 ? 0x05 : 0x04);
  last_delay_at_ = bytes_.size();
  PutWord(bytes_, delay);
  bytes_.push_back(static_cast<uint8_t>(transparent >= 0 ? transparent : 0));
  bytes_.push_back(0x00);
  // Image descriptor, with a local colour table when the shared one could
  // not take the picture's colours.
  bytes_.push_back(0x2C);
  PutWord(bytes_, static_cast<unsigned>(area.left * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.top * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.width * scale_));
  PutWord(bytes_, static_cast<unsigned>(area.height * scale_));
  bytes_.push_back(shared ? 0x00 : 0x87);
  if (!shared) PutColourTable(bytes_, colours);
  WriteImage(stored, area, transparent);
  previous_.assign(stored.begin(), stored.end());
  previous_table_ = table;
  previous_shared_ = shared;
  ++pictures_;
}

bool GifWriter::MapIntoSharedTable(const Table& colours, const bool (&used)[256]) {
  Table shared = shared_;
  std::array<uint8_t, 256> entry_of = entry_of_;
  const std::size_t kept_for_transparency = transparent_ < 0 ? 256 : std::size_t(transparent_);
  auto spare = [&](std::size_t entry) {
    return shared[entry] == kUnassigned && entry != kept_for_transparency;
  };
  for (std::size_t i = 0; i < 256; ++i) {
    if (!used[i] || shared[entry_of[i]] == colours[i]) continue;
    // An entry that holds the colour already, else a spare one: the first
    // picture's colours from the top, later ones from the bottom, so that a
    // later picture's rectangle holds small indices (the transparent one
    // among them), which take the shortest codes.
    const auto begin = shared.begin();
    auto found = std::find(begin, shared.end(), colours[i]);
    for (std::size_t n = 0; n < 256 && found == shared.end(); ++n) {
      const std::size_t entry = pictures_ == 0 ? 255 - n : n;
      if (spare(entry)) found = begin + static_cast<std::ptrdiff_t>(entry);
    }
    if (found == shared.end()) return false;
    *found = colours[i];
    entry_of[i] = static_cast<uint8_t>(found - begin);
  }
  shared_ = shared;
  entry_of_ = entry_of;
  return true;
}

void GifWriter::SetLastDelay(uint16_t delay) {
  if (pictures_ == 0) return;
  bytes_[last_delay_at_] = static_cast<uint8_t>(delay & 0xFF);
  bytes_[last_delay_at_ + 1] = static_cast<uint8_t>(delay >> 8);
}

void GifWriter::WriteHeader() {
  const char* signature = "GIF89a";
  bytes_.insert(bytes_.end(), signature, signature + 6);
  PutWord(bytes_, static_cast<unsigned>(width_ * scale_));
  PutWord(bytes_, static_cast<unsigned>(height_ * scale_));
  bytes_.insert(bytes_.end(), {0xF7, 0x00, 0x00});  // a global table of 256, 8 bits of colour
  bytes_.resize(bytes_.size() + kRegisterBytes);    // filled in by Finish
  // Loop for ever.
  const char* application = "NETSCAPE2.0";
  bytes_.insert(bytes_.end(), {0x21, 0xFF, 0x0B});
  bytes_.insert(bytes_.end(), application, application + 11);
  bytes_.insert(bytes_.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
}

GifWriter::Rectangle GifWriter::ChangedRectangle(std::span<const uint8_t> stored,
                                                 const Table& table) const {
  // A pixel looks different when its stored index changed, or that index's colour did.
  bool colour_changed[256];
  // The entries this picture shows whose colour changed: few (the tracer's
  // glow), so rows whose indices stayed are searched for them alone.
  std::array<uint8_t, 256> recoloured{};
  std::size_t recoloured_count = 0;
  bool shown[256] = {};
  for (const uint8_t index : stored) shown[index] = true;
  for (std::size_t i = 0; i < 256; ++i) {
    colour_changed[i] = table[i] != previous_table_[i];
    if (colour_changed[i] && shown[i]) recoloured[recoloured_count++] = static_cast<uint8_t>(i);
  }
  constexpr std::size_t kFewRecoloured = 4;
  int left = width_;
  int right = -1;
  int top = height_;
  int bottom = -1;
  const auto row_bytes = static_cast<std::size_t>(width_);
  auto take = [&](int y, int first, int last) {
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  };
  for (int y = 0; y < height_; ++y) {
    const uint8_t* now = stored.data() + static_cast<std::size_t>(y) * row_bytes;
    const uint8_t* was = previous_.data() + static_cast<std::size_t>(y) * row_bytes;
    if (recoloured_count <= kFewRecoloured && std::memcmp(now, was, row_bytes) == 0) {
      int first = width_;
      int last = -1;
      for (std::size_t r = 0; r < recoloured_count; ++r) {
        const void* found = std::memchr(now, recoloured[r], row_bytes);
        if (found == nullptr) continue;
        first = std::min(first, static_cast<int>(static_cast<const uint8_t*>(found) - now));
        int at = width_ - 1;
        while (now[at] != recoloured[r]) --at;
        last = std::max(last, at);
      }
      if (last >= 0) take(y, first, last);
      continue;
    }
    int first = width_;
    int last = -1;
    for (int x = 0; x < width_; ++x) {
      const uint8_t index = now[x];
      if (index == was[x] && !colour_changed[index]) continue;
      first = std::min(first, x);
      last = x;
    }
    if (last >= 0) take(y, first, last);
  }
  // Nothing changed: one pixel, as it was, since a picture needs one.
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

void GifWriter::WriteImage(std::span<const uint8_t> stored, const Rectangle& area,
                           int transparent) {
  const std::size_t scale = static_cast<std::size_t>(scale_);
  const std::size_t stored_width = static_cast<std::size_t>(area.width) * scale;
  std::vector<uint8_t>& rows = Scratch().rows;
  rows.resize(stored_width * static_cast<std::size_t>(area.height) * scale);
  uint8_t* out = rows.data();
  for (int y = area.top; y < area.top + area.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(area.left);
    const uint8_t* row = stored.data() + start;
    // The first picture has none before it (and no transparent index).
    const uint8_t* before = transparent >= 0 ? previous_.data() + start : nullptr;
    for (std::size_t copy = 0; copy < scale; ++copy) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(area.width); ++x) {
        // Within one table, the same index is the same colour.
        const bool unchanged = before != nullptr && row[x] == before[x];
        std::fill_n(out, scale, unchanged ? static_cast<uint8_t>(transparent) : row[x]);
        out += scale;
      }
    }
  }
  const uint8_t largest = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
  int code_size = 2;  // the least a GIF allows
  while (code_size < 8 && largest >> code_size != 0) ++code_size;
  CompressLzw(rows, code_size, Scratch().dictionary, bytes_);
}

std::vector<uint8_t> GifWriter::Finish() const {
  if (pictures_ == 0) return {};
  std::vector<uint8_t> file = bytes_;
  // The shared table, as the pictures left it.
  std::vector<uint8_t> table;
  table.reserve(kRegisterBytes);
  PutColourTable(table, shared_);
  std::copy(table.begin(), table.end(), file.begin() + kHeaderBytes);
  file.push_back(0x3B);
  return file;
}

uint16_t GifPace::NextDelay() {
  // The time shown so far, in centiseconds rounded to the nearest, at 70 frames a second.
  auto shown = [this](uint64_t pictures) { return (pictures * frames_ * 100 + 35) / 70; };
  ++shown_;
  // Under 2 cs a picture (every frame: 1.43 cs), each is shown for 2.
  if (frames_ * 100 < 2 * 70) return 2;
  const uint64_t delay = shown(shown_) - shown(shown_ - 1);
  return static_cast<uint16_t>(std::min<uint64_t>(delay, 65535));
}

}  // namespace tw::hosts
