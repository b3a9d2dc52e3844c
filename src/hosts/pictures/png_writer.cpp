#include "hosts/pictures/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/output_files.h"

namespace tw::hosts {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// More than the encoding of any picture can take (the raw rows are 192200
// bytes with their filter bytes), so appending never allocates: nothing may
// throw through libpng.
constexpr std::size_t kEncodedCapacity = 256 * 1024;

std::vector<uint8_t> RgbRows(const uint8_t* frame_buffer, const uint8_t* registers) {
  std::vector<uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);
  for (std::size_t i = 0; i < std::size_t{kWidth} * kHeight; ++i) {
    const uint8_t* entry = registers + 3 * std::size_t{frame_buffer[i]};
    for (std::size_t c = 0; c < 3; ++c) rgb[3 * i + c] = WidenComponent(entry[c]);
  }
  return rgb;
}

extern "C" void AppendToBuffer(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  if (out->capacity() - out->size() < size) png_error(png, "the picture outgrew its buffer");
  out->insert(out->end(), data, data + size);
}

extern "C" void NothingToFlush(png_structp /*png*/) {}

// libpng reports errors by longjmp; nothing with a destructor is made here
// after the setjmp.
bool EncodePng(const uint8_t* rgb, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToBuffer, NothingToFlush);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) {
    png_write_row(png, rgb + std::size_t{3} * kWidth * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WriteDisplayPng(const std::string& path, const uint8_t* frame_buffer,
                            const uint8_t* palette_registers) {
  const std::vector<uint8_t> rgb = RgbRows(frame_buffer, palette_registers);
  std::vector<uint8_t> encoded;
  encoded.reserve(kEncodedCapacity);
  if (!EncodePng(rgb.data(), encoded)) return "the picture could not be encoded";
  if (const int error = platform::WriteWholeFile(path, encoded); error != 0)
    return std::strerror(error);
  return {};
}

}  // namespace tw::hosts
