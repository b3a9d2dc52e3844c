// SPDX-License-Identifier: MIT
#include "hosts/pictures/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "hosts/pictures/exif_orientation.h"
#include "hosts/pictures/rgba_picture.h"

namespace tw::hosts {

namespace {

// Decodes a PNG held in memory into a PngPicture, keeping indices and palette for palette pictures
// and giving RGBA for the rest. ReadPng checks the signature, creates libpng's structs and hands
// them to Decode, which reads the header, refuses sizes beyond the limits, then sets the layout
// and reads the rows. One Source, shared by pointer with the callbacks, carries both the read
// position and the error text. A libpng error jumps back to the setjmp in Decode, so ReadPng still
// destroys the structs afterwards.
constexpr std::size_t kSignatureBytes = 8;

// What libpng's callbacks share; plain data, since libpng leaves by longjmp.
struct Source {
  const uint8_t* bytes;
  std::size_t size;
  std::size_t offset;
  char message[200];
};

// The test subtracts rather than adds, so a huge count cannot wrap; offset never passes size. With
// 100 bytes and offset 96, a request for 8 finds only 4 left, and png_error does not return.
extern "C" void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->size - source->offset < count) png_error(png, "the file ends too early");
  std::memcpy(out, source->bytes + source->offset, count);
  source->offset += count;
}

extern "C" void NoteError(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "damaged PNG: %s", message);
  png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) do not stop a picture from loading.
extern "C" void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Everything but palette pictures as 8-bit RGBA, one byte per index for those.
void RequestLayout(png_structp png, bool indexed) {
  // Packing spreads 1, 2 and 4-bit indices to a byte each. Leaving here matters, since
  // png_set_expand would turn the indices into colours.
  if (indexed) {
    png_set_packing(png);
    return;
  }
  png_set_expand(png);  // grey below 8 bits, and tRNS as alpha (all 16 bits compared)
  // The high byte of 16, as browsers keep it: a picture imported on the page
  // must give the same scene.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds an opaque alpha only where the picture has none, so each row comes to four bytes per
  // pixel.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

void TakePalette(png_structp png, png_infop info, PngPicture& picture) {
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  png_bytep alphas = nullptr;
  int alpha_count = 0;
  png_get_tRNS(png, info, &alphas, &alpha_count, nullptr);
  picture.palette.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const png_color& c = colours[i];
    // tRNS may be shorter than the palette, or absent with a count of 0: with 16 colours and 3
    // alphas, entries 3 to 15 are opaque.
    const uint8_t alpha = i < alpha_count ? alphas[i] : uint8_t{255};
    picture.palette[static_cast<std::size_t>(i)] = {c.red, c.green, c.blue, alpha};
  }
}

// Only plain data lives in this frame: libpng's errors longjmp back to it.
bool Decode(png_structp png, png_infop info, Source& source, PngPicture& picture, int max_width,
            int max_height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  // Both size checks come before the resize below, so a header alone cannot demand a huge buffer.
  if (!PictureSizeAllowed(picture.width, picture.height)) {
    std::snprintf(source.message, sizeof source.message, "%s",
                  PictureSizeRefusal(picture.width, picture.height).c_str());
    return false;
  }
  if (picture.width > max_width || picture.height > max_height) {
    std::snprintf(source.message, sizeof source.message,
                  "the picture is %d x %d pixels; at most %d x %d are read", picture.width,
                  picture.height, max_width, max_height);
    return false;
  }
  png_bytep exif = nullptr;
  png_uint_32 exif_size = 0;
  if (png_get_eXIf_1(png, info, &exif_size, &exif) != 0 && exif != nullptr) {
    picture.orientation = ExifOrientation({exif, exif_size});
  }
  picture.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  if (picture.indexed) TakePalette(png, info, picture);
  RequestLayout(png, picture.indexed);
  // Must precede png_read_update_info, after which png_get_rowbytes gives the size of the
  // converted rows.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  picture.pixels.resize(row_bytes * static_cast<std::size_t>(picture.height));
  // An interlaced picture takes several passes, each filling in more pixels of the same rows, so
  // the whole picture stays in memory between them.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < picture.height; ++y) {
      png_read_row(png, picture.pixels.data() + row_bytes * static_cast<std::size_t>(y), nullptr);
    }
  }
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

PngRead ReadPng(std::span<const uint8_t> bytes, int max_width, int max_height) {
  PngRead result;
  if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) {
    result.error = "not a PNG file";
    return result;
  }
  Source source{bytes.data(), bytes.size(), 0, {}};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, NoteError, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Covers a failure of either create call, since info is null in both cases.
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    result.error = "out of memory for the picture";
    return result;
  }
  if (!Decode(png, info, source, result.picture, max_width, max_height)) {
    result.error = source.message;
    // Drops whatever was filled in before the failure, such as the size or some of the rows.
    result.picture = {};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace tw::hosts
