// SPDX-License-Identifier: MIT
// A picture the page opened, decoded by the browser to RGBA pixels, made into
// a background image file by the shared import, with the report
// trickleworks-scene prints for it. Apart from the web host, so that it builds
// and is fuzzed natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/pictures/picture_import.h"

namespace tw::hosts {

struct PagePicture {
  ImportResult result;              // result.error: why no file was made
  std::vector<uint8_t> scene_file;  // empty when none was made
  std::string report;               // the report's lines, then each warning; or the error
};

// The rgba bytes are width x height pixels of four bytes; a size the import
// refuses, or a count of bytes that does not match it, makes no file.
PagePicture ImportPagePicture(const uint8_t* rgba, std::size_t size, int width, int height,
                              const ImportChoices& choices);

}  // namespace tw::hosts
