// The two conversions of trickleworks-scene, from file to file: a PNG into a
// background image file, and a background image file into a PNG in its own
// palette. Each returns an empty string or one line saying what went wrong;
// a failed conversion leaves no output file behind.
#pragma once

#include <string>

#include "hosts/pictures/picture_import.h"

namespace tw::hosts {

struct ImportSummary {
  int width = 0;  // of the picture
  int height = 0;
  ImportResult result;
};

std::string ImportPictureFile(const std::string& picture_path, const std::string& scene_path,
                              const ImportChoices& choices, ImportSummary& summary);

std::string ExportSceneFile(const std::string& scene_path, const std::string& picture_path);

// A colour written as #rrggbb, reduced to six bits per component.
std::optional<Colour6> ParseHexColour(const std::string& text);

}  // namespace tw::hosts
