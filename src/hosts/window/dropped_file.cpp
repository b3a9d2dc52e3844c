// SPDX-License-Identifier: MIT
#include "hosts/window/dropped_file.h"

#include <filesystem>
#include <system_error>

#include "hosts/common/shown_text.h"
#include "hosts/pictures/import_report.h"
#include "hosts/pictures/scene_commands.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

// Turns a dropped file's path into either a command-line argument for the next run or an error
// saying why there is none. A .raw path is passed on as it stands; another file is imported into
// the given folder and the new scene's path becomes the argument. ImportFolder picks such a folder
// from the environment, and an empty one matters only when an import is needed.
bool EndsInRaw(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".raw";
}

// The program sees at most this much of its argument: a longer name would
// open another file, or none.
std::string ArgumentFor(const std::string& path) {
  if (path.size() > platform::kLongestFirstArgument) return {};
  return path;
}

}  // namespace

std::string ImportFolder(const EnvironmentLookup& variable) {
  const char* data = variable("XDG_DATA_HOME");
  // A relative or empty value is passed over, and HOME is tried next.
  if (data != nullptr && data[0] == '/') return std::string(data) + "/trickleworks/imported";
  const char* home = variable("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share/trickleworks/imported";
  }
  return {};
}

DroppedRun RunForDroppedFile(const std::string& path, const std::string& folder,
                             const ImportChoices& choices) {
  DroppedRun run;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    run.error = ShownText(path) + " is no file a run can start on";
    return run;
  }
  if (EndsInRaw(path)) {
    run.argument = ArgumentFor(path);
    if (run.argument.empty())
      run.error = ShownText(path) + ": the name is too long for the program";
    return run;
  }
  if (folder.empty()) {
    run.error = "no folder for imported pictures (set HOME or XDG_DATA_HOME)";
    return run;
  }
  std::filesystem::create_directories(folder, error);
  if (error) {
    run.error = "cannot make " + ShownText(folder) + ": " + error.message();
    return run;
  }
  // /tmp/cat.png gives folder/cat.raw; only the last extension goes, so a.b.png gives a.b.raw.
  const std::string scene = folder + "/" + std::filesystem::path(path).stem().string() + ".raw";
  // Checked before the import, so that no scene is written under a name the program could not
  // take.
  run.argument = ArgumentFor(scene);
  if (run.argument.empty()) {
    run.error = ShownText(scene) + ": the name is too long for the program";
    return run;
  }
  ImportResult result;
  if (std::string why = ImportPictureFile(path, scene, choices, result); !why.empty()) {
    // It was set before the import, so it is cleared here: a result with an error carries no
    // argument.
    run.argument.clear();
    run.error = std::move(why);
    return run;
  }
  run.report = ImportReport(result, choices);
  for (const std::string& warning : ImportWarnings(result, choices)) {
    run.report.push_back("warning: " + warning);
  }
  return run;
}

}  // namespace tw::hosts
