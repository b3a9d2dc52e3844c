#include "hosts/pictures/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/picture_size.h"

namespace tw::hosts {

namespace {

std::vector<uint8_t> RgbRows(const uint8_t* frame_buffer, const uint8_t* registers) {
  std::vector<uint8_t> rgb(std::size_t{kScreenWidth} * kScreenHeight * 3);
  for (std::size_t i = 0; i < std::size_t{kScreenWidth} * kScreenHeight; ++i) {
    const uint8_t* entry = registers + 3 * std::size_t{frame_buffer[i]};
    for (std::size_t c = 0; c < 3; ++c) rgb[3 * i + c] = WidenComponent(entry[c]);
  }
  return rgb;
}

// libpng reports errors by longjmp; nothing with a destructor lives here.
bool EncodePng(std::FILE* out, const uint8_t* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_write_row(png, rgb + std::size_t{3} * kScreenWidth * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WriteDisplayPng(const std::string& path, const uint8_t* frame_buffer,
                            const uint8_t* palette_registers) {
  const std::vector<uint8_t> rgb = RgbRows(frame_buffer, palette_registers);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return std::strerror(errno);
  const bool encoded = EncodePng(out, rgb.data());
  const bool closed = std::fclose(out) == 0;
  if (!encoded) return "the picture could not be encoded";
  if (!closed) return std::strerror(errno);
  return {};
}

}  // namespace tw::hosts
