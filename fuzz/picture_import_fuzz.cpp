// SPDX-License-Identifier: MIT
// trickleworks-scene import as a function, on any bytes: a PNG or JPEG
// becomes a scene, anything else an error, never a crash. A scene must hold
// what the report says: its free pixels, the picture within 320 x 200 at the
// top left with free space beyond it, and no pixel in the program's drawing
// entries unless the result names them as taken.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "fuzz_support.h"
#include "gfx/palette.h"
#include "hosts/pictures/import_report.h"
#include "hosts/pictures/picture_decoding.h"
#include "hosts/pictures/scene_file.h"
#include "hosts/pictures/scene_playability.h"
#include "shell/drawing_colours.h"
#include "shell/program_state.h"

namespace {

tw::hosts::ImportChoices choices;

void CheckScene(const tw::hosts::ImportResult& result) {
  using tw::fuzz::Expect;
  const tw::hosts::Scene& scene = result.scene;
  Expect(result.width >= 1 && result.width <= tw::kScreenWidth && result.height >= 1 &&
             result.height <= tw::kScreenHeight,
         "the placed picture is not within the scene");
  Expect(tw::hosts::FreePixelsOf(scene) == result.free_pixels, "the free pixels are miscounted");
  // Each row beyond the picture's right edge, then the rows below it.
  bool free_beyond = true;
  const auto free_from = [&](int x, int y) {
    const auto row = scene.pixels.begin() + tw::kScreenWidth * y;
    return std::all_of(row + x, row + tw::kScreenWidth, [](uint8_t pixel) { return pixel == 0; });
  };
  for (int y = 0; y < tw::kScreenHeight && free_beyond; ++y) {
    free_beyond = free_from(y < result.height ? result.width : 0, y);
  }
  Expect(free_beyond, "a wall beyond the picture");
  // A table of the entries used, not a set: this runs on every pixel.
  std::array<bool, 256> used{};
  for (const uint8_t pixel : scene.pixels) used[pixel] = true;
  const std::set<uint8_t> taken(result.drawing_entries_taken.begin(),
                                result.drawing_entries_taken.end());
  for (const uint8_t entry : choices.drawing_indices) {
    Expect(!used[entry] || taken.count(entry) == 1,
           "a drawing entry holds picture colours without being named");
  }
  Expect(result.wall_entries <= 255 && result.wall_entries <= result.wall_colours,
         "more wall entries than colours");
  Expect(tw::hosts::EncodeSceneFile(scene).size() == tw::hosts::kSceneFileBytes,
         "the scene file has the wrong size");
  for (const std::string& line : tw::hosts::ImportReport(result, choices)) {
    Expect(!line.empty() && line.find('\n') == std::string::npos, "a report line is broken");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tw::fuzz::SilenceStandardOutput();
  tw::BuildDefaultPalette();
  std::copy(tw::palette_state.palette.begin(), tw::palette_state.palette.end(),
            choices.base_palette.begin());
  choices.drawing_indices = tw::DrawingColourIndices();
  tw::ResetProgramState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const tw::hosts::ImportResult result = tw::hosts::ImportPictureBytes({data, size}, choices);
  if (result.error.empty()) {
    CheckScene(result);
  } else {
    tw::fuzz::Expect(result.error.find('\n') == std::string::npos, "the error is not one line");
  }
  return 0;
}
