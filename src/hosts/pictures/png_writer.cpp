// SPDX-License-Identifier: MIT
#include "hosts/pictures/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "hosts/common/colour_widening.h"
#include "platform/output_files.h"
#include "platform/picture_size.h"

namespace tw::hosts {

namespace {

// Encodes pictures as PNG into a byte vector, and writes the display to a file as one.
// WriteDisplayPng turns the frame buffer into RGB rows and passes them to EncodePng, whose helper
// Encode drives libpng; a picture with a palette is stored as indices instead. libpng's output is
// appended to the caller's vector, and its errors jump back to Encode, so a failure comes out as
// an empty vector.
constexpr uint8_t kSixBits = 63;

// Each frame buffer byte picks a three-byte entry: index 5 reads registers 15, 16 and 17.
std::vector<uint8_t> RgbRows(const uint8_t* frame_buffer, const uint8_t* registers) {
  std::vector<uint8_t> rgb(std::size_t{kScreenWidth} * kScreenHeight * 3);
  for (std::size_t i = 0; i < std::size_t{kScreenWidth} * kScreenHeight; ++i) {
    const uint8_t* entry = registers + 3 * std::size_t{frame_buffer[i]};
    for (std::size_t c = 0; c < 3; ++c) rgb[3 * i + c] = WidenComponent(entry[c]);
  }
  return rgb;
}

extern "C" void AppendToBuffer(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

extern "C" void FlushNothing(png_structp /*png*/) {}

void SetPalette(png_structp png, png_infop info, const uint8_t* palette) {
  std::array<png_color, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The mask keeps the low six bits before widening: 70 becomes 6.
    colours[i] = {WidenComponent(palette[3 * i] & kSixBits),
                  WidenComponent(palette[3 * i + 1] & kSixBits),
                  WidenComponent(palette[3 * i + 2] & kSixBits)};
  }
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
}

// libpng reports errors by longjmp; nothing with a destructor lives here.
bool Encode(const PngImage& image, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // The info test comes first, so the jump target is set only once both structs exist; later
  // errors land here and free them.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToBuffer, FlushNothing);
  const bool indexed = image.palette != nullptr;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) SetPalette(png, info, image.palette);
  png_write_info(png, info);
  // Rows are read with no padding between them: at width 320, 320 bytes for indices and 960 for
  // RGB.
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * (indexed ? 1 : 3);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels + row_bytes * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngImage& image) {
  std::vector<uint8_t> out;
  // An error midway can leave part of a file in out; clearing it makes empty mean failure.
  if (!Encode(image, out)) out.clear();
  return out;
}

std::string WriteDisplayPng(const std::string& path, const uint8_t* frame_buffer,
                            const uint8_t* palette_registers) {
  const std::vector<uint8_t> rgb = RgbRows(frame_buffer, palette_registers);
  // The null palette selects RGB, as the registers have already been applied.
  const std::vector<uint8_t> png = EncodePng({kScreenWidth, kScreenHeight, rgb.data(), nullptr});
  if (png.empty()) return "the picture could not be encoded";
  if (const int error = platform::WriteWholeFile(path, png); error != 0) {
    return std::strerror(error);
  }
  return {};
}

}  // namespace tw::hosts
