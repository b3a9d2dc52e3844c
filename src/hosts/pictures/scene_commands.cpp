#include "hosts/pictures/scene_commands.h"

#include <cstdio>

#include "hosts/common/shown_text.h"
#include "hosts/pictures/file_bytes.h"
#include "hosts/pictures/png_reader.h"
#include "hosts/pictures/png_writer.h"
#include "hosts/pictures/scene_file.h"

namespace tw::hosts {

namespace {

// Far more than any 320 x 200 picture needs, however it is stored.
constexpr std::size_t kLargestPicture = std::size_t{64} << 20;
// A background file's bytes past its 200 rows are never read.
constexpr std::size_t kLargestSceneFile = std::size_t{64} << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ImportPictureFile(const std::string& picture_path, const std::string& scene_path,
                              const ImportChoices& choices, ImportSummary& summary) {
  if (std::string same = RefuseSameFile(picture_path, scene_path); !same.empty()) return same;
  const FileBytes file = ReadWholeFile(picture_path, kLargestPicture);
  if (!file.error.empty()) return file.error;
  const PngRead png = ReadPng(file.bytes, kScreenWidth, kScreenHeight);
  if (!png.error.empty()) return ShownText(picture_path) + ": " + png.error;
  summary.width = png.picture.width;
  summary.height = png.picture.height;
  summary.result = ImportPicture(png.picture, choices);
  return WriteFileAtomically(scene_path, EncodeSceneFile(summary.result.scene));
}

std::string ExportSceneFile(const std::string& scene_path, const std::string& picture_path) {
  if (std::string same = RefuseSameFile(scene_path, picture_path); !same.empty()) return same;
  const FileBytes file = ReadWholeFile(scene_path, kLargestSceneFile);
  if (!file.error.empty()) return file.error;
  const SceneRead read = DecodeSceneFile(file.bytes);
  if (!read.error.empty()) return ShownText(scene_path) + ": " + read.error;
  const std::vector<uint8_t> png =
      EncodePng({kScreenWidth, kScreenHeight, read.scene.pixels.data(), read.scene.palette.data()});
  if (png.empty()) return "cannot encode " + ShownText(picture_path) + " as PNG";
  return WriteFileAtomically(picture_path, png);
}

std::optional<Colour6> ParseHexColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<uint8_t, 3> components{};
  for (std::size_t c = 0; c < 3; ++c) {
    const int high = HexDigit(text[1 + 2 * c]);
    const int low = HexDigit(text[2 + 2 * c]);
    if (high < 0 || low < 0) return std::nullopt;
    components[c] = ReduceComponent(static_cast<uint8_t>(high * 16 + low));
  }
  return Colour6{components[0], components[1], components[2]};
}

}  // namespace tw::hosts
