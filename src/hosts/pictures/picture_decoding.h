// SPDX-License-Identifier: MIT
// A picture file's bytes, PNG or JPEG (told apart by their first bytes),
// as RGBA pixels, as the page's browser decodes them: a palette PNG's
// entries are looked up (an index past the palette shows its last entry),
// 16 bits keep their high 8, CMYK is inverted as Adobe writes it, and the
// picture is turned as its Exif orientation says.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/pictures/picture_import.h"
#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

struct DecodedPicture {
  RgbaPicture picture;
  std::string error;  // empty when the picture was read
};

DecodedPicture DecodePicture(std::span<const uint8_t> bytes);

// trickleworks-scene import as a function: a file's bytes in, a scene (or
// the reason there is none, in result.error) out.
ImportResult ImportPictureBytes(std::span<const uint8_t> bytes, const ImportChoices& choices);

}  // namespace tw::hosts
