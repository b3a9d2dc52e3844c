// SPDX-License-Identifier: MIT
#include "hosts/pictures/scene_commands.h"

#include "hosts/common/shown_text.h"
#include "hosts/pictures/file_bytes.h"
#include "hosts/pictures/picture_decoding.h"
#include "hosts/pictures/png_writer.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

namespace {

// Far more than the largest picture read needs, however it is stored.
constexpr std::size_t kLargestPicture = std::size_t{64} << 20;
// A background file's bytes past its 200 rows are never read.
constexpr std::size_t kLargestSceneFile = std::size_t{64} << 20;

}  // namespace

// The paths are compared before anything is read, so a scene cannot replace the picture it comes
// from. result stays untouched when that check or the read fails; after a failed import it holds
// the error, and after a failed write the finished scene.
std::string ImportPictureFile(const std::string& picture_path, const std::string& scene_path,
                              const ImportChoices& choices, ImportResult& result) {
  if (std::string same = RefuseSameFile(picture_path, scene_path); !same.empty()) return same;
  const FileBytes file = ReadFileOrSayWhy(picture_path, kLargestPicture);
  if (!file.error.empty()) return file.error;
  result = ImportPictureBytes(file.bytes, choices);
  if (!result.error.empty()) return ShownText(picture_path) + ": " + result.error;
  // Reached only with a complete scene, so a failed import leaves scene_path alone.
  return WriteFileAtomically(scene_path, EncodeSceneFile(result.scene));
}

// The reverse direction, with the same order of checks; picture_path is written only once the
// whole PNG exists in memory.
std::string ExportSceneFile(const std::string& scene_path, const std::string& picture_path) {
  if (std::string same = RefuseSameFile(scene_path, picture_path); !same.empty()) return same;
  const FileBytes file = ReadFileOrSayWhy(scene_path, kLargestSceneFile);
  if (!file.error.empty()) return file.error;
  const SceneRead read = DecodeSceneFile(file.bytes);
  if (!read.error.empty()) return ShownText(scene_path) + ": " + read.error;
  // Passing the palette makes an indexed PNG, so the scene's pixel values are stored as they are,
  // not turned into colours.
  const std::vector<uint8_t> png =
      EncodePng({kScreenWidth, kScreenHeight, read.scene.pixels.data(), read.scene.palette.data()});
  if (png.empty()) return "cannot encode " + ShownText(picture_path) + " as PNG";
  return WriteFileAtomically(picture_path, png);
}

}  // namespace tw::hosts
