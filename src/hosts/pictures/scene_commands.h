// SPDX-License-Identifier: MIT
// The two conversions of trickleworks-scene, from file to file: a PNG or
// JPEG into a background image file, and a background image file into a PNG
// in its own palette. Each returns an empty string or one line saying what
// went wrong; a failed conversion leaves no output file behind.
#pragma once

#include <string>

#include "hosts/pictures/picture_import.h"

namespace tw::hosts {

std::string ImportPictureFile(const std::string& picture_path, const std::string& scene_path,
                              const ImportChoices& choices, ImportResult& result);

std::string ExportSceneFile(const std::string& scene_path, const std::string& picture_path);

}  // namespace tw::hosts
