// SPDX-License-Identifier: MIT
#include "hosts/pictures/picture_decoding.h"

#include "hosts/pictures/exif_orientation.h"
#include "hosts/pictures/jpeg_reader.h"
#include "hosts/pictures/png_reader.h"

namespace tw::hosts {

namespace {

// Takes the picture by value so that pixels already in RGBA form are moved, not copied.
RgbaPicture RgbaOf(PngPicture png) {
  RgbaPicture picture{png.width, png.height, {}};
  if (!png.indexed) {
    picture.rgba = std::move(png.pixels);
    return picture;
  }
  // Each index byte grows into four bytes.
  picture.rgba.resize(4 * png.pixels.size());
  for (std::size_t i = 0; i < png.pixels.size(); ++i) {
    // An index past the palette shows its last entry, as browsers show it.
    const Rgba c = png.pixels[i] < png.palette.size() ? png.palette[png.pixels[i]]
                   : png.palette.empty()              ? Rgba{}
                                                      : png.palette.back();
    picture.rgba[4 * i] = c.red;
    picture.rgba[4 * i + 1] = c.green;
    picture.rgba[4 * i + 2] = c.blue;
    picture.rgba[4 * i + 3] = c.alpha;
  }
  return picture;
}

}  // namespace

DecodedPicture DecodePicture(std::span<const uint8_t> bytes) {
  DecodedPicture decoded;
  if (LooksLikeJpeg(bytes)) {
    JpegRead jpeg = ReadJpeg(bytes);
    // A failed read leaves an empty picture here, and its error is passed on beside it.
    decoded.picture = Oriented(std::move(jpeg.picture), jpeg.orientation);
    decoded.error = std::move(jpeg.error);
    return decoded;
  }
  PngRead png = ReadPng(bytes, kLargestPictureSide, kLargestPictureSide);
  // Matches ReadPng's message word for word, so the two texts must change together. Other PNG
  // errors pass through unchanged.
  if (png.error == "not a PNG file") {
    decoded.error = "not a PNG or JPEG file";
  } else if (!png.error.empty()) {
    decoded.error = std::move(png.error);
  } else {
    // Read before the call, because the order in which arguments are evaluated is not fixed and
    // the other one moves the picture away.
    const int orientation = png.picture.orientation;
    decoded.picture = Oriented(RgbaOf(std::move(png.picture)), orientation);
  }
  return decoded;
}

ImportResult ImportPictureBytes(std::span<const uint8_t> bytes, const ImportChoices& choices) {
  DecodedPicture decoded = DecodePicture(bytes);
  // Stops here so that a file that failed to decode reports its own error, not one about the size
  // of an empty picture.
  if (!decoded.error.empty()) {
    ImportResult result;
    result.error = std::move(decoded.error);
    return result;
  }
  return ImportPicture(std::move(decoded.picture), choices);
}

}  // namespace tw::hosts
