// SPDX-License-Identifier: MIT
// What the window's own keys save in the current folder, named after the
// moment: a screenshot as trickleworks-YYYYMMDD-HHMMSS.png (F12) and the
// scene as trickleworks-scene-YYYYMMDD-HHMMSS.raw (F2). A name already taken
// gets -2, -3, ... before its extension: nothing is ever overwritten.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "hosts/common/picture_layout.h"
#include "platform/picture_size.h"

namespace tw::hosts {

struct SavedFile {
  std::string name;   // the file written
  std::string error;  // or what went wrong, naming the file
};

// Where they go: a folder, or "" for the current one, which the names then
// leave out.
struct SavePlace {
  std::string folder;
  std::time_t when = 0;
};

// The picture as the window shows it, as a PNG.
SavedFile SaveScreenshot(const SavePlace& place, const uint8_t* frame_buffer,
                         const uint8_t* palette_registers, Aspect aspect);

// A background image file of these pixels with the palette registers.
SavedFile SaveScene(const SavePlace& place, std::span<const uint8_t, kScreenBytes> pixels,
                    const uint8_t* palette_registers);

// "prefix-YYYYMMDD-HHMMSS" in local time.
std::string TimestampedName(const std::string& prefix, std::time_t when);

// Writes stem + extension, or the first of stem-2 + extension, stem-3 ...
// that is not taken yet.
SavedFile SaveUnderNewName(const std::string& stem, const std::string& extension,
                           std::span<const uint8_t> bytes);

}  // namespace tw::hosts
