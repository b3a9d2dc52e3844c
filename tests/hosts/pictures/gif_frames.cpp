// SPDX-License-Identifier: MIT
#include "gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "hosts/pictures/png_reader.h"

namespace tw::testing {

namespace {

// Turns a GIF held in memory into the full screens a viewer would show, and a PNG into the same
// red, green, blue bytes, so that the two can be compared directly. DecodeGif gives giflib a
// Source, whose position ReadFromMemory moves on with each read, and lets it load the whole file.
// It then paints the pictures in order on one canvas and keeps a copy after each. Failures come
// back as error text with no pictures.
struct Source {
  std::span<const uint8_t> bytes;
  std::size_t position = 0;
};

// Copies no more than what is left and returns that number: with 10 bytes left and 256 asked for,
// it gives 10, then 0. giflib takes a short count as a failed read, so a truncated file ends in an
// error, not in a read past the span.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t left = source->bytes.size() - source->position;
  const std::size_t n = std::min(left, static_cast<std::size_t>(count));
  std::memcpy(buffer, source->bytes.data() + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

// The count sits in the block right after the application block, so the search stops one block
// before the last. Without such a pair the result is -1.
int LoopCount(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
      const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
      // Low byte first, after a leading byte: 1, 44, 1 gives 44 + 256 = 300.
      if (data.ByteCount >= 3) return data.Bytes[1] | (data.Bytes[2] << 8);
    }
  }
  return -1;
}

}  // namespace

GifShown DecodeGif(std::span<const uint8_t> bytes) {
  GifShown shown;
  Source source{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (gif == nullptr) {
    shown.error = GifErrorString(error);
    return shown;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The text must be taken before the close, which frees gif.
    shown.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return shown;
  }
  shown.width = gif->SWidth;
  shown.height = gif->SHeight;
  const std::size_t screen =
      static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight);
  std::vector<uint8_t> canvas(screen * 3, 0);
  // Without a global table, or with an index outside it, the canvas stays black.
  if (gif->SColorMap != nullptr && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
    const GifColorType background = gif->SColorMap->Colors[gif->SBackGroundColor];
    for (std::size_t p = 0; p < screen; ++p) {
      canvas[3 * p] = background.Red;
      canvas[3 * p + 1] = background.Green;
      canvas[3 * p + 2] = background.Blue;
    }
  }
  const std::vector<uint8_t> background_canvas = canvas;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // giflib keeps extension blocks with the picture that follows them, so one at the head of the
    // file is found here.
    if (i == 0) shown.loops = LoopCount(image);
    // These defaults hold for a picture without a control block.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    const std::vector<uint8_t> before = canvas;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int sx = desc.Left + x;
        const int sy = desc.Top + y;
        if (sx >= gif->SWidth || sy >= gif->SHeight) continue;
        const int index = image.RasterBits[y * desc.Width + x];
        // A skipped pixel keeps what earlier pictures left there.
        if (index == control.TransparentColor || colours == nullptr || index >= colours->ColorCount)
          continue;
        const std::size_t p = static_cast<std::size_t>(sy) * static_cast<std::size_t>(gif->SWidth) +
                              static_cast<std::size_t>(sx);
        canvas[3 * p] = colours->Colors[index].Red;
        canvas[3 * p + 1] = colours->Colors[index].Green;
        canvas[3 * p + 2] = colours->Colors[index].Blue;
      }
    }
    // Stored before disposal, which changes only what the next picture is drawn on.
    shown.pictures.push_back({canvas, control.DelayTime, desc.Left, desc.Top, desc.Width,
                              desc.Height, desc.ColorMap != nullptr});
    if (control.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = desc.Top; y < desc.Top + desc.Height && y < gif->SHeight; ++y) {
        for (int x = desc.Left; x < desc.Left + desc.Width && x < gif->SWidth; ++x) {
          const std::size_t p =
              static_cast<std::size_t>(y) * static_cast<std::size_t>(gif->SWidth) +
              static_cast<std::size_t>(x);
          std::copy_n(background_canvas.begin() + static_cast<std::ptrdiff_t>(3 * p), 3,
                      canvas.begin() + static_cast<std::ptrdiff_t>(3 * p));
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return shown;
}

// Alpha is dropped. On a read error the result is empty and error holds the reason; otherwise
// error is empty.
std::vector<uint8_t> PngAsRgb(std::span<const uint8_t> png, std::string& error) {
  const hosts::PngRead read = hosts::ReadPng(png, 4096, 4096);
  error = read.error;
  std::vector<uint8_t> rgb;
  if (!error.empty()) return rgb;
  const hosts::PngPicture& picture = read.picture;
  const std::size_t count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  rgb.reserve(count * 3);
  for (std::size_t p = 0; p < count; ++p) {
    // Indexed pixels take one byte each, the others four: pixel 2 starts at byte 8.
    if (picture.indexed) {
      const hosts::Rgba& colour = picture.palette[picture.pixels[p]];
      rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    } else {
      rgb.insert(rgb.end(),
                 {picture.pixels[4 * p], picture.pixels[4 * p + 1], picture.pixels[4 * p + 2]});
    }
  }
  return rgb;
}

}  // namespace tw::testing
