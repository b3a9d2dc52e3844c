// SPDX-License-Identifier: MIT
#include "hosts/common/font_lookup.h"

#include <string_view>

namespace tw::hosts {
namespace {

// DejaVu Sans as Debian, Fedora, Arch and openSUSE install it.
constexpr const char* kFontPlaces[] = {
    "fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "fonts/TTF/DejaVuSans.ttf",
    "fonts/dejavu/DejaVuSans.ttf",
};

std::string_view Value(const EnvironmentLookup& variable, const char* name) {
  const char* value = variable(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The data folders, most personal first. The base directory rules: an unset
// or empty variable takes its default, and relative folders are ignored.
std::vector<std::string> DataFolders(const EnvironmentLookup& variable) {
  std::vector<std::string> folders;
  const std::string_view home_data = Value(variable, "XDG_DATA_HOME");
  const std::string_view home = Value(variable, "HOME");
  if (home_data.starts_with('/')) {
    folders.emplace_back(home_data);
  } else if (home_data.empty() && home.starts_with('/')) {
    folders.push_back(std::string(home) + "/.local/share");
  }
  std::string_view dirs = Value(variable, "XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view folder = dirs.substr(0, colon);
    if (folder.starts_with('/')) folders.emplace_back(folder);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return folders;
}

}  // namespace

std::vector<std::string> HelpFontCandidates(const std::optional<std::string>& chosen,
                                            const EnvironmentLookup& variable) {
  std::vector<std::string> candidates;
  if (chosen) candidates.push_back(*chosen);
  for (std::string folder : DataFolders(variable)) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    for (const char* place : kFontPlaces) candidates.push_back(folder + "/" + place);
  }
  return candidates;
}

}  // namespace tw::hosts
