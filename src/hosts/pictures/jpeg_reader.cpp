// SPDX-License-Identifier: MIT
#include "hosts/pictures/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

namespace tw::hosts {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it longjmps back to Decode. Only plain data lives between the two.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void LeaveOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

// Warnings (a damaged stretch of data, say) do not stop a picture loading.
extern "C" void IgnoreMessage(j_common_ptr /*info*/, int /*level*/) {}

bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const uint8_t> bytes,
            RgbaPicture& picture, std::string& error) {
  if (setjmp(errors.back) != 0) {
    error = std::string("damaged JPEG: ") + errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!PictureSizeAllowed(info.image_width, info.image_height)) {
    error = "the picture is " + std::to_string(info.image_width) + " x " +
            std::to_string(info.image_height) + " pixels, more than any scene can be fitted from";
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  const std::size_t row_bytes = std::size_t{4} * info.output_width;
  picture.rgba.resize(row_bytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgba.data() + row_bytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

JpegRead ReadJpeg(std::span<const uint8_t> bytes) {
  JpegRead result;
  if (!LooksLikeJpeg(bytes)) {
    result.error = "not a JPEG file";
    return result;
  }
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = LeaveOnError;
  errors.base.emit_message = IgnoreMessage;
  if (!Decode(info, errors, bytes, result.picture, result.error)) result.picture = {};
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace tw::hosts
