// SPDX-License-Identifier: MIT
#include "hosts/pictures/saved_files.h"

#include <algorithm>

#include "hosts/common/screenshot.h"
#include "hosts/pictures/file_bytes.h"
#include "hosts/pictures/png_writer.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

namespace {

// Far more than a person saves in one second; past it something is wrong.
constexpr int kMostSuffixes = 1000;

// An empty folder gives a bare name, relative to the working directory; a leading slash would
// point at the root.
std::string Stem(const SavePlace& place, const std::string& prefix) {
  const std::string name = TimestampedName(prefix, place.when);
  return place.folder.empty() ? name : place.folder + "/" + name;
}

}  // namespace

// Uses local time, to the second. The stamp is 15 characters, well within the buffer. Two saves in
// the same second get the same name, which SaveUnderNewName tells apart.
std::string TimestampedName(const std::string& prefix, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return prefix + "-" + stamp;
}

// Tries stem, stem-2, stem-3 and so on, letting the write itself report a taken name. Any other
// outcome, success or failure, ends the search at once. If all the names are taken, the last one
// tried is returned with its error.
SavedFile SaveUnderNewName(const std::string& stem, const std::string& extension,
                           std::span<const uint8_t> bytes) {
  SavedFile saved;
  for (int n = 1; n <= kMostSuffixes; ++n) {
    // Appended piecewise: GCC 12 warns falsely on "literal" + std::string here.
    saved.name = stem;
    if (n > 1) saved.name.append("-").append(std::to_string(n));
    saved.name.append(extension);
    bool taken = false;
    saved.error =
        WriteFileAtomically(saved.name, bytes, platform::ExistingFile::kNeverReplace, &taken);
    if (!taken) return saved;
  }
  return saved;
}

SavedFile SaveScreenshot(const SavePlace& place, const uint8_t* frame_buffer,
                         const uint8_t* palette_registers, Aspect aspect) {
  const RgbPicture picture = Screenshot(frame_buffer, palette_registers, aspect);
  const std::vector<uint8_t> png =
      EncodePng({picture.width, picture.height, picture.rgb.data(), nullptr});
  const std::string stem = Stem(place, "trickleworks");
  // Nothing is written here; the name only tells the caller which file was meant.
  if (png.empty()) return {stem + ".png", "cannot encode " + stem + ".png as PNG"};
  return SaveUnderNewName(stem, ".png", png);
}

SavedFile SaveScene(const SavePlace& place, std::span<const uint8_t, kScreenBytes> pixels,
                    const uint8_t* palette_registers) {
  Scene scene;
  // palette_registers must hold at least as many bytes as the scene's palette.
  std::copy_n(palette_registers, scene.palette.size(), scene.palette.begin());
  std::copy(pixels.begin(), pixels.end(), scene.pixels.begin());
  return SaveUnderNewName(Stem(place, "trickleworks-scene"), ".raw", EncodeSceneFile(scene));
}

}  // namespace tw::hosts
