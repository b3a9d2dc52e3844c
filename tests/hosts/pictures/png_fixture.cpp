// SPDX-License-Identifier: MIT
#include "png_fixture.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <stdexcept>

namespace tw::testing {

namespace {

// libpng hands over its output piece by piece; the io pointer is the vector that Encode gave to
// png_set_write_fn, so the pieces end up there in file order.
extern "C" void AppendBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Nothing is buffered outside the vector, so there is nothing to flush. Passing a null function
// instead would make libpng fall back on its own flush, which takes the io pointer for a FILE.
extern "C" void NoFlush(png_structp /*png*/) {}

// Samples per pixel. Grey and palette pictures share the default: one value or one index.
int Channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    default:
      return 1;
  }
}

// Packs samples into PNG row bytes: big-endian 16-bit, or several per byte.
std::vector<uint8_t> PackedRow(const PngRecipe& recipe, int y) {
  const auto per_row = static_cast<std::size_t>(recipe.width * Channels(recipe.colour_type));
  // The recipe must hold width x channels samples for every row up to this one.
  const uint16_t* row = recipe.samples.data() + per_row * static_cast<std::size_t>(y);
  std::vector<uint8_t> bytes;
  if (recipe.bit_depth == 16) {
    for (std::size_t i = 0; i < per_row; ++i) {
      bytes.push_back(static_cast<uint8_t>(row[i] >> 8));
      bytes.push_back(static_cast<uint8_t>(row[i]));
    }
    return bytes;
  }
  const int per_byte = 8 / recipe.bit_depth;
  // Rounded up, so a row ending inside a byte keeps its last samples: 5 samples of 2 bits, 4 to a
  // byte, take (5 + 3) / 4 = 2 bytes. The zeros matter because the loop below only ORs bits in.
  bytes.assign(
      (per_row + static_cast<std::size_t>(per_byte) - 1) / static_cast<std::size_t>(per_byte), 0);
  for (std::size_t i = 0; i < per_row; ++i) {
    // The leftmost sample goes into the highest bits: at 2 bits the shifts run 6, 4, 2, 0, at 8
    // bits the shift is 0. A sample wider than the bit depth would spill into its neighbours.
    const int shift = 8 - recipe.bit_depth * (1 + static_cast<int>(i) % per_byte);
    bytes[i / static_cast<std::size_t>(per_byte)] |= static_cast<uint8_t>(row[i] << shift);
  }
  return bytes;
}

void WritePalette(png_structp png, png_infop info, const PngRecipe& recipe) {
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  for (const hosts::Rgba& c : recipe.palette) {
    colours.push_back({c.red, c.green, c.blue});
    alphas.push_back(c.alpha);
  }
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
  // A tRNS chunk may be shorter than the palette, and entries past its end count as opaque. Alphas
  // 255, 0, 77, 255 leave three; a wholly opaque palette writes no chunk.
  if (!alphas.empty())
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
}

bool Encode(const PngRecipe& recipe, const PngExtras& extras,
            const std::vector<std::vector<uint8_t>>& rows, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, so any failing call below
  // ends in this branch. The output may then hold part of a file.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  // The header comes first because libpng checks the palette and the transparency against its
  // colour type and depth.
  png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
               static_cast<png_uint_32>(recipe.height), recipe.bit_depth, recipe.colour_type,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (recipe.colour_type == PNG_COLOR_TYPE_PALETTE) WritePalette(png, info, recipe);
  if (!extras.colour_key.empty()) {
    png_color_16 key{};
    // One value serves both cases: libpng writes the grey field for grey pictures and the other
    // three for colour ones.
    key.gray = extras.colour_key[0];
    key.red = extras.colour_key[0];
    if (extras.colour_key.size() == 3) {
      key.green = extras.colour_key[1];
      key.blue = extras.colour_key[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  if (!extras.exif.empty()) {
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(extras.exif.size()),
                   const_cast<png_bytep>(extras.exif.data()));
  }
  // Some tests need indices past the palette, which libpng would refuse.
  png_set_check_for_invalid_index(png, 0);
  // Writes the header and the chunks set so far, so whatever must precede the pixels has to be set
  // above.
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  // For an interlaced picture this goes over the rows once per pass, which is why all of them are
  // packed beforehand.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeTestPng(const PngRecipe& recipe, const PngExtras& extras) {
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < recipe.height; ++y) rows.push_back(PackedRow(recipe, y));
  std::vector<uint8_t> out;
  if (!Encode(recipe, extras, rows, out))
    throw std::runtime_error("libpng could not write the test picture");
  return out;
}

std::vector<uint8_t> PngHeaderSaying(int width, int height) {
  std::vector<uint8_t> png = EncodeTestPng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0}, {}});
  // Width and height are big-endian and follow the 8-byte signature, the 4-byte chunk length and
  // the 4-byte chunk name, hence offsets 16 and 20. A width of 300 becomes 0, 0, 1, 44.
  for (int i = 0; i < 4; ++i) {
    png[static_cast<std::size_t>(16 + i)] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[static_cast<std::size_t>(20 + i)] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers bytes 12 to 28 and is stored right behind them, at 29. It must be taken
  // after the new size is in place.
  const uLong crc = crc32(0, png.data() + 12, 17);  // "IHDR" and its 13 bytes
  for (int i = 0; i < 4; ++i) {
    png[static_cast<std::size_t>(29 + i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  }
  return png;
}

std::string AsString(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

PngRecipe RgbaRecipe(int width, int height, const std::vector<hosts::Rgba>& colours) {
  PngRecipe recipe{width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}};
  for (const hosts::Rgba& c : colours)
    recipe.samples.insert(recipe.samples.end(), {c.red, c.green, c.blue, c.alpha});
  return recipe;
}

}  // namespace tw::testing
