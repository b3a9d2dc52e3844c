// SPDX-License-Identifier: MIT
// Small JPEG files made in the test through libjpeg, for the reader and the
// import to take in.
#pragma once

#include <cstdint>
#include <vector>

namespace tw::testing {

// width x height pixels of red, green, blue (3 bytes each, row-major);
// grey: one byte each. Quality 0..100.
std::vector<uint8_t> EncodeTestJpeg(int width, int height, const std::vector<uint8_t>& samples,
                                    bool grey = false, int quality = 95, bool progressive = false);

}  // namespace tw::testing
