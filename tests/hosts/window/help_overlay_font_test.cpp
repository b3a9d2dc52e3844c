// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hosts/window/help_overlay.h"
#include "support/font_setting_names.h"
#include "support/in_child_process.h"

namespace tw::hosts {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Opening a FIFO can block and /dev/zero never ends, so a wrong choice could hang. The child
// process lets the test give up after this time.
constexpr int kSecondsToAnswer = 10;

using HelpFontTest = FontSettingNames;

// The help takes the next font when the first cannot be used, and says why.
TEST_F(HelpFontTest, TheHelpFallsBackAndSaysWhy) {
  // This font is the fallback in each case, so without it none can pass.
  if (!std::filesystem::is_regular_file(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed";
  struct Case {
    std::string first;
    std::string problem;
  };
  const Case cases[] = {
      {Path("fifo"), "a FIFO, not a font file"},
      {Path("folder"), "a folder, not a font file"},
      {"/dev/zero", "a device, not a font file"},
      {Path("notes.txt"), "not a font SDL_ttf can read"},
      {Path("missing.ttf"), "No such file or directory"},
      {kDejaVu, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const auto outcome = InChildProcess(
        [&c] {
          HelpOverlay help({c.first, kDejaVu});
          if (!help.Available()) return std::string("no font");
          // One string carries both answers out of the child, the problem before the bar and the
          // font after it.
          return help.first_font_problem() + "|" + help.font_used();
        },
        kSecondsToAnswer);
    ASSERT_TRUE(outcome.has_value()) << "did not answer within " << kSecondsToAnswer << " s";
    // An empty problem means the first font itself is in use; otherwise the fallback is.
    EXPECT_EQ(*outcome, c.problem + "|" + (c.problem.empty() ? c.first : kDejaVu));
  }
}

// The key table in the default window is read without leaning in: wrapped
// and in two columns if need be, its text is at least 15 px (one column of
// the whole table gave 8); in a window a
// quarter that size it still fits, in smaller text.
TEST_F(HelpFontTest, TheTableIsLargeEnoughToReadInTheDefaultWindow) {
  if (!std::filesystem::is_regular_file(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed";
  HelpOverlay help({kDejaVu});
  ASSERT_TRUE(help.Available());
  const struct { int w, h, smallest; } areas[] = {{960, 720, 15}, {1920, 1440, 30}, {480, 360, 6}};
  for (const auto& area : areas) {
    SCOPED_TRACE(testing::Message() << area.w << "x" << area.h);
    const SDL_Surface* surface = help.SurfaceFor(area.w, area.h);
    ASSERT_NE(surface, nullptr);
    EXPECT_GE(help.point_size(), area.smallest);
    EXPECT_LE(surface->w, area.w);
    EXPECT_LE(surface->h, area.h);
    std::printf("help at %dx%d: %d px text, box %dx%d\n", area.w, area.h, help.point_size(),
                surface->w, surface->h);
  }
}

TEST_F(HelpFontTest, WithoutAnyUsableFontTheHelpHasNone) {
  HelpOverlay help({Path("notes.txt"), Path("folder")});
  EXPECT_FALSE(help.Available());
  // Both fonts fail here, and the reason kept is the first one's, not the folder's.
  EXPECT_EQ(help.first_font_problem(), "not a font SDL_ttf can read");
  EXPECT_EQ(help.font_used(), "");
}

}  // namespace
}  // namespace tw::hosts
