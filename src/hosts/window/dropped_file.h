// SPDX-License-Identifier: MIT
// What a file dropped on the window starts a run on, as the page's "Open a
// background..." does: a .raw is the background itself; any other picture
// is imported as trickleworks-scene import makes a scene, into a folder of
// the user's, and that scene is the background.
#pragma once

#include <string>
#include <vector>

#include "hosts/common/window_settings.h"
#include "hosts/pictures/picture_import.h"

namespace tw::hosts {

struct DroppedRun {
  std::string argument;             // the next run's command-line argument
  std::vector<std::string> report;  // the import's report and warnings; none for a .raw
  std::string error;                // or why the file cannot start a run
};

// Where imported pictures go: $XDG_DATA_HOME/trickleworks/imported, or
// ~/.local/share/trickleworks/imported; empty when neither can be named.
std::string ImportFolder(const EnvironmentLookup& variable);

// The scene of PICTURE's name there is folder/NAME.raw, replaced when the
// same name is dropped again (the recording carries the bytes a run read).
DroppedRun RunForDroppedFile(const std::string& path, const std::string& folder,
                             const ImportChoices& choices);

}  // namespace tw::hosts
