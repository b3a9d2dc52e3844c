// SPDX-License-Identifier: MIT
#include "hosts/common/font_lookup.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_environment.h"

namespace tw::hosts {
namespace {

// Checks which font paths are tried, and in what order, using made-up environment variables.
// Candidates turns a map of variables into a lookup and asks for the list. FoldersOf then reduces
// that list to its data folders, keeping only the paths that end in this one layout, so the tests
// can compare search order without spelling out the other layouts.
constexpr const char* kDebianPlace = "/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::string> Candidates(const std::optional<std::string>& chosen,
                                    const std::map<std::string, std::string>& environment) {
  return HelpFontCandidates(chosen, LookupIn(environment));
}

// The folders the candidates lie in, each once, in order, from the Debian
// place of each folder.
std::vector<std::string> FoldersOf(const std::vector<std::string>& candidates) {
  std::vector<std::string> folders;
  for (const std::string& path : candidates) {
    // The chosen font and the other layouts do not end this way and are skipped. The match also
    // keeps the subtraction from going below zero: /usr/share with this 37-character ending is 47
    // long, so the first 10 characters stay.
    if (path.ends_with(kDebianPlace)) {
      folders.push_back(path.substr(0, path.size() - std::string(kDebianPlace).size()));
    }
  }
  return folders;
}

TEST(HelpFontLookup, TheChosenFontComesFirstThenTheDataFolders) {
  const auto candidates = Candidates("/my/Font.ttf", {{"HOME", "/home/ann"},
                                                      {"XDG_DATA_HOME", "/data/ann"},
                                                      {"XDG_DATA_DIRS", "/opt/share:/usr/share"}});
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), "/my/Font.ttf");
  EXPECT_EQ(candidates[1], "/data/ann/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(FoldersOf(candidates),
            (std::vector<std::string>{"/data/ann", "/opt/share", "/usr/share"}));
  // Other distributions' layouts are tried in each folder too.
  EXPECT_NE(std::find(candidates.begin(), candidates.end(),
                      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"),
            candidates.end());
}

TEST(HelpFontLookup, FollowsTheBaseDirectoryDefaultsAndRules) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    std::vector<std::string> folders;
  };
  // Without HOME there is no .local/share folder to offer. A list with only relative entries does
  // not bring the defaults back: share::/srv/share/:rel leaves just /srv/share, without its
  // trailing slash, and nowhere leaves no folder.
  const Case cases[] = {
      {"nothing set", {}, {"/usr/local/share", "/usr/share"}},
      {"HOME alone",
       {{"HOME", "/home/ann"}},
       {"/home/ann/.local/share", "/usr/local/share", "/usr/share"}},
      {"empty values take the defaults",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}},
       {"/home/ann/.local/share", "/usr/local/share", "/usr/share"}},
      {"relative and empty folders are ignored",
       {{"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", "share::/srv/share/:rel"}},
       {"/srv/share"}},
      {"no data folder at all", {{"XDG_DATA_DIRS", "nowhere"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto candidates = Candidates(std::nullopt, c.environment);
    EXPECT_EQ(FoldersOf(candidates), c.folders);
    // With no font chosen, the list is four layouts for each folder and nothing else, so the last
    // case must give an empty list.
    EXPECT_EQ(candidates.size(), FoldersOf(candidates).size() * 4);
  }
}

}  // namespace
}  // namespace tw::hosts
