// SPDX-License-Identifier: MIT
#include "hosts/pictures/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

#include "hosts/pictures/exif_orientation.h"

namespace tw::hosts {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it longjmps back to Decode. Only plain data lives between the two.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
  bool cut;       // the data ended before the picture did
  bool too_much;  // more scans than a picture needs: the message says so
};

extern "C" void LeaveOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

// Warnings (a damaged stretch of data, say) do not stop a picture loading,
// but the end of the file before the end of the picture does: libjpeg would
// make up the rest, which browsers refuse to show.
extern "C" void NoteWarning(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->cut = true;
}

// A progressive picture is sent in scans, each of which touches the whole
// picture again; a file can hold thousands of them in a few bytes each. Past
// 99 (more than any encoder makes) a picture is refused as it is read, as
// Chromium refuses it: the largest picture in 99 scans takes about a second.
constexpr int kMostScans = 99;

extern "C" void CountScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number <= kMostScans) return;
  auto* errors = reinterpret_cast<ErrorManager*>(common->err);
  std::snprintf(errors->message, sizeof errors->message,
                "the JPEG holds more than %d scans, more than a picture needs", kMostScans);
  errors->too_much = true;
  std::longjmp(errors->back, 1);
}

// Browsers take every four-channel JPEG as Adobe software writes it, with
// the channels inverted: red is C * K / 255, rounded down, and so on.
void CmykToRgba(std::vector<uint8_t>& pixels) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned k = pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<uint8_t>(pixels[i + c] * k / 255);
    pixels[i + 3] = 255;
  }
}

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const std::span<const uint8_t> block = ExifBlockOfApp1({marker->data, marker->data_length});
    if (!block.empty()) return ExifOrientation(block);
  }
  return 1;
}

bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const uint8_t> bytes,
            JpegRead& read) {
  if (setjmp(errors.back) != 0) {
    read.error = std::string(errors.too_much ? "" : "damaged JPEG: ") + errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = CountScans;
  info.progress = &progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (!PictureSizeAllowed(info.image_width, info.image_height)) {
    read.error = PictureSizeRefusal(info.image_width, info.image_height);
    return false;
  }
  read.orientation = OrientationOf(info);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  RgbaPicture& picture = read.picture;
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  const std::size_t row_bytes = std::size_t{4} * info.output_width;
  picture.rgba.resize(row_bytes * info.output_height);
  while (info.output_scanline < info.output_height && !errors.cut) {
    JSAMPROW row = picture.rgba.data() + row_bytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (!errors.cut) jpeg_finish_decompress(&info);
  if (errors.cut) {
    read.error = "damaged JPEG: the file ends before the picture does";
    return false;
  }
  if (cmyk) CmykToRgba(picture.rgba);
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
  errors.base.emit_message = NoteWarning;
  if (!Decode(info, errors, bytes, result)) result.picture = {};
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace tw::hosts
