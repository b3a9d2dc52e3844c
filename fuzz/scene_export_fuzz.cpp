// SPDX-License-Identifier: MIT
// trickleworks-scene export as a function, on any bytes: a background image
// file of at least its 800-byte header becomes a PNG in its own palette that
// reads back to the same indices and colours, and imports again; anything
// shorter is an error. Importing the whole scene again costs more than the
// export itself, and the import's own target fuzzes it on any picture: here
// it runs on one input in 64, picked by a hash of all its bytes so that
// any change to an input may pick it (one byte would rarely be mutated in a
// 64,800-byte scene).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "fuzz_support.h"
#include "hosts/common/colour_widening.h"
#include "hosts/pictures/picture_decoding.h"
#include "hosts/pictures/png_reader.h"
#include "hosts/pictures/png_writer.h"
#include "hosts/pictures/scene_file.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using tw::fuzz::Expect;
  const tw::hosts::SceneRead read = tw::hosts::DecodeSceneFile({data, size});
  if (size < tw::hosts::kSceneHeaderBytes) {
    Expect(!read.error.empty(), "a file shorter than its header was read");
    return 0;
  }
  Expect(read.error.empty(), "a whole header was refused");
  const tw::hosts::Scene& scene = read.scene;
  const std::vector<uint8_t> png = tw::hosts::EncodePng(
      {tw::kScreenWidth, tw::kScreenHeight, scene.pixels.data(), scene.palette.data()});
  Expect(!png.empty(), "the scene could not be encoded");
  const tw::hosts::PngRead back = tw::hosts::ReadPng(png, tw::kScreenWidth, tw::kScreenHeight);
  Expect(back.error.empty() && back.picture.indexed, "the exported PNG does not read back");
  Expect(std::equal(scene.pixels.begin(), scene.pixels.end(), back.picture.pixels.begin()),
         "the exported PNG has other indices");
  bool widened = back.picture.palette.size() == 256;
  for (std::size_t index = 0; widened && index < 256; ++index) {
    const tw::hosts::Rgba& shown = back.picture.palette[index];
    const auto wide = [&](std::size_t c) {
      return tw::hosts::WidenComponent(static_cast<uint8_t>(scene.palette[3 * index + c] & 63));
    };
    widened = shown.red == wide(0) && shown.green == wide(1) && shown.blue == wide(2);
  }
  Expect(widened, "an entry's colour is not its six bits widened");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (std::hash<std::string_view>{}(bytes) % 64 != 0) return 0;
  // A tolerance given, so a photo-like scene is not widened step by step:
  // the import's own target covers that.
  tw::hosts::ImportChoices choices;
  choices.tolerance = tw::hosts::kDefaultTolerance;
  Expect(tw::hosts::ImportPictureBytes(png, choices).error.empty(),
         "the exported PNG does not import");
  return 0;
}
