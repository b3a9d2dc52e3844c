// SPDX-License-Identifier: MIT
// Small JPEG files made in the test through libjpeg, for the reader and the
// import to take in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::testing {

// width x height pixels of red, green, blue (3 bytes each, row-major);
// grey: one byte each. Quality 0..100.
std::vector<uint8_t> EncodeTestJpeg(int width, int height, const std::vector<uint8_t>& samples,
                                    bool grey = false, int quality = 95, bool progressive = false);

// A 16 x 16 JPEG whose frame header says it is width x height: a picture
// refused, or not, by its size alone.
std::vector<uint8_t> JpegHeaderSaying(int width, int height);

// width x height pixels of cyan, magenta, yellow and black (4 bytes each),
// stored as they are (CMYK) or as YCCK, with or without the Adobe marker.
std::vector<uint8_t> EncodeTestCmykJpeg(int width, int height, const std::vector<uint8_t>& cmyk,
                                        bool ycck, bool adobe_marker);

// A TIFF block as Exif holds it, with only the orientation tag, in Intel
// (little-endian) or Motorola byte order; cut to `size` bytes when given.
std::vector<uint8_t> ExifOrientationBlock(int orientation, bool big_endian,
                                          std::size_t size = SIZE_MAX);

// The JPEG with an Exif APP1 segment holding the block right after its start.
std::vector<uint8_t> WithExif(std::vector<uint8_t> jpeg, const std::vector<uint8_t>& block);

}  // namespace tw::testing
