// SPDX-License-Identifier: MIT
#include "hosts/pictures/exif_orientation.h"

#include <cstddef>
#include <cstring>

namespace tw::hosts {

namespace {

// Finds how a stored picture has to be turned and rearranges its pixels to match. The contents of
// an APP1 segment first lose their Exif prefix, the TIFF block that remains is searched for the
// orientation tag, and the number found selects a pixel mapping. These steps share no state: the
// caller hands each result to the next. A missing prefix gives an empty span, which reads as
// orientation 1, and 1 returns the picture unchanged.
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The block's numbers in its own byte order; reads only within it.
class TiffBytes {
 public:
  explicit TiffBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {
    big_endian_ = bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'M';
  }
  // Subtracting only after the first test keeps a huge offset from wrapping round, as at + count
  // could.
  bool Has(std::size_t at, std::size_t count) const {
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }
  // Checks no bounds itself, so the range must be known to fit first. The most significant byte is
  // taken first: an Intel 2A 00 is read as 00, then 2A, giving 42.
  uint32_t Read(std::size_t at, std::size_t count) const {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const uint32_t byte = bytes_[at + (big_endian_ ? i : count - 1 - i)];
      value = value << 8 | byte;
    }
    return value;
  }

 private:
  std::span<const uint8_t> bytes_;
  bool big_endian_ = false;
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> tiff) {
  const TiffBytes bytes(tiff);
  if (tiff.size() < 8) return 1;
  const bool intel = tiff[0] == 'I' && tiff[1] == 'I';
  const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
  if ((!intel && !motorola) || bytes.Read(2, 2) != 42) return 1;
  const std::size_t directory = bytes.Read(4, 4);
  if (!bytes.Has(directory, 2)) return 1;
  const std::size_t entries = bytes.Read(directory, 2);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    // The entry count comes from the block and may exceed what is there, so each entry is checked
    // before it is read.
    if (!bytes.Has(entry, 12)) return 1;
    if (bytes.Read(entry, 2) != kOrientationTag) continue;
    if (bytes.Read(entry + 2, 2) != kShortType || bytes.Read(entry + 4, 4) != 1) return 1;
    // A single short fills the first two of the four value bytes in either byte order; reading all
    // four would turn a big-endian 6 into 0x60000.
    const uint32_t orientation = bytes.Read(entry + 8, 2);
    return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
  }
  return 1;
}

std::span<const uint8_t> ExifBlockOfApp1(std::span<const uint8_t> app1) {
  static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (app1.size() < sizeof kExif || std::memcmp(app1.data(), kExif, sizeof kExif) != 0) return {};
  return app1.subspan(sizeof kExif);
}

RgbaPicture Oriented(RgbaPicture picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const bool swapped = orientation >= 5;
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);
  // A second buffer, since source pixels are still needed while others are placed. The copying
  // relies on rgba holding four bytes for each pixel.
  RgbaPicture shown{swapped ? picture.height : picture.width,
                    swapped ? picture.width : picture.height,
                    std::vector<uint8_t>(picture.rgba.size())};
  const auto shown_width = static_cast<std::size_t>(shown.width);
  const auto shown_height = static_cast<std::size_t>(shown.height);
  for (std::size_t y = 0; y < shown_height; ++y) {
    for (std::size_t x = 0; x < shown_width; ++x) {
      // Where the shown pixel (x, y) is stored.
      std::size_t from_x = x;
      std::size_t from_y = y;
      switch (orientation) {
        case 2:  // mirrored left to right
          from_x = width - 1 - x;
          break;
        case 3:  // turned half round
          from_x = width - 1 - x;
          from_y = height - 1 - y;
          break;
        case 4:  // mirrored top to bottom
          from_y = height - 1 - y;
          break;
        case 5:  // mirrored along the diagonal from the top left
          from_x = y;
          from_y = x;
          break;
        case 6:  // stored turned a quarter anticlockwise: shown turned clockwise
          from_x = y;
          // For a stored 3 x 2 picture, shown as 2 x 3, the top left pixel comes from (0, 1), the
          // stored bottom left.
          from_y = height - 1 - x;
          break;
        case 7:  // mirrored along the other diagonal
          from_x = width - 1 - y;
          from_y = height - 1 - x;
          break;
        default:  // 8: shown turned anticlockwise
          from_x = width - 1 - y;
          from_y = x;
          break;
      }
      std::memcpy(shown.rgba.data() + 4 * (y * shown_width + x),
                  picture.rgba.data() + 4 * (from_y * width + from_x), 4);
    }
  }
  return shown;
}

}  // namespace tw::hosts
