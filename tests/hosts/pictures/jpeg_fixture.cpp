// SPDX-License-Identifier: MIT
#include "jpeg_fixture.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <initializer_list>

namespace tw::testing {

namespace {

// What one kind of test picture sets between the defaults and the start.
struct JpegKind {
  int components = 3;
  J_COLOR_SPACE given = JCS_RGB;
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // when not the default for the given one
  int quality = 95;
  bool progressive = false;
  bool adobe_marker = true;  // where the default writes one
};

// samples must hold at least width * height * kind.components bytes, row after row with no
// padding, because the rows are read straight from its memory.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& samples,
                            const JpegKind& kind) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a test fixture may exit on a libjpeg error
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates its own and may move it as it grows; buffer and size
  // are set for reading only once jpeg_finish_compress has run.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kind.components;
  info.in_color_space = kind.given;
  // The defaults depend on in_color_space and overwrite the other settings, so the input fields
  // come before this call and each override after it.
  jpeg_set_defaults(&info);
  if (kind.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, kind.stored);
  jpeg_set_quality(&info, kind.quality, TRUE);
  // The scan script is chosen from the stored colour space and component count, so this follows
  // jpeg_set_colorspace.
  if (kind.progressive) jpeg_simple_progression(&info);
  if (!kind.adobe_marker) info.write_Adobe_marker = FALSE;
  jpeg_start_compress(&info, TRUE);
  const std::size_t row_bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(kind.components);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. With 16 RGB pixels a row is
  // 48 bytes, so row 2 starts at byte 96.
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(samples.data() + row_bytes * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // jpeg_destroy_compress leaves the output buffer to the caller, so it is freed here, after the
  // copy.
  std::free(buffer);
  return bytes;
}

}  // namespace

std::vector<uint8_t> EncodeTestJpeg(int width, int height, const std::vector<uint8_t>& samples,
                                    bool grey, int quality, bool progressive) {
  return Encode(
      width, height, samples,
      {grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB, JCS_UNKNOWN, quality, progressive, true});
}

std::vector<uint8_t> JpegHeaderSaying(int width, int height) {
  std::vector<uint8_t> jpeg = EncodeTestJpeg(16, 16, std::vector<uint8_t>(3 * 16 * 16, 100));
  // Finds the baseline (C0) or progressive (C2) frame header. After the marker come two length
  // bytes and one precision byte, then height before width, each high byte first: 30000 is written
  // as 0x75 0x30. The compressed data stays that of 16 x 16 pixels.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

std::vector<uint8_t> EncodeTestCmykJpeg(int width, int height, const std::vector<uint8_t>& cmyk,
                                        bool ycck, bool adobe_marker) {
  // Quality 100 makes every quantization step 1, so the samples come back nearly unchanged.
  return Encode(width, height, cmyk,
                {4, JCS_CMYK, ycck ? JCS_YCCK : JCS_CMYK, 100, false, adobe_marker});
}

std::vector<uint8_t> ExifOrientationBlock(int orientation, bool big_endian, std::size_t size) {
  std::vector<uint8_t> block;
  const auto put16 = [&](unsigned value) {
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto low = static_cast<uint8_t>(value);
    block.insert(block.end(), big_endian ? std::initializer_list<uint8_t>{high, low}
                                         : std::initializer_list<uint8_t>{low, high});
  };
  // The 16-bit halves swap along with their bytes: 8 becomes 00 00 00 08 or 08 00 00 00.
  const auto put32 = [&](unsigned value) {
    put16(big_endian ? value >> 16 : value & 0xFFFF);
    put16(big_endian ? value & 0xFFFF : value >> 16);
  };
  block.insert(block.end(), big_endian ? std::initializer_list<uint8_t>{'M', 'M'}
                                       : std::initializer_list<uint8_t>{'I', 'I'});
  put16(42);
  put32(8);       // the first directory's offset
  put16(1);       // one entry:
  put16(0x0112);  // orientation,
  put16(3);       // a SHORT,
  put32(1);       // one of them,
  // A SHORT sits in the first two bytes of the four-byte value field, in either byte order, and
  // the rest is padding: a big-endian 6 is 00 06 00 00.
  put16(static_cast<unsigned>(orientation));
  put16(0);
  put32(0);  // no next directory
  // The whole block is 26 bytes, and a larger size leaves it so; 20 ends it just after the
  // orientation value.
  if (size < block.size()) block.resize(size);
  return block;
}

std::vector<uint8_t> WithExif(std::vector<uint8_t> jpeg, const std::vector<uint8_t>& block) {
  // The length counts its own two bytes but not the marker: a 26-byte block gives 34. It must fit
  // 16 bits, so a block can have at most 65527 bytes.
  const std::size_t length = block.size() + 8;  // the length bytes and "Exif\0\0"
  std::vector<uint8_t> segment{0xFF,
                               0xE1,
                               static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length),
                               'E',
                               'x',
                               'i',
                               'f',
                               0,
                               0};
  segment.insert(segment.end(), block.begin(), block.end());
  // Skips the two-byte start marker, which must stay first in the file.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

}  // namespace tw::testing
