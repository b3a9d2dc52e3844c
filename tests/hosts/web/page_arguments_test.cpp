// SPDX-License-Identifier: MIT
#include "hosts/web/page_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::hosts {
namespace {

// Puts a program name in front as argv[0], so each test lists only what follows it. No null
// pointer closes the array, so the count alone bounds it.
PageArguments Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "main");
  return ReadPageArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(PageArguments, ReadsThePaceTheHoldAndTheCommandLine) {
  const PageArguments page = Read({"0", "4294967295", "/?"});
  EXPECT_EQ(page.frames_per_second, 0);
  EXPECT_EQ(page.hold_boundary, 4294967295u);
  EXPECT_EQ(page.command_line, std::vector<std::string>{"/?"});
  EXPECT_EQ(Read({}).frames_per_second, 70);
  EXPECT_TRUE(Read({"70", "0"}).command_line.empty());
}

TEST(PageArguments, ANumberThatCannotBeUsedTakesItsDefault) {
  // Only bare decimal digits count, and 4294967296 is one past the largest hold accepted above.
  for (const char* bad : {"", "-5", "+5", " 5", "5 ", "70fps", "4294967296", "0x10"}) {
    SCOPED_TRACE(bad);
    const PageArguments page = Read({bad, bad});
    EXPECT_EQ(page.frames_per_second, 70);
    EXPECT_EQ(page.hold_boundary, 0u);
  }
  // All digits, yet over the pace's range, so 70 stands in.
  EXPECT_EQ(Read({"1001"}).frames_per_second, 70);
}

}  // namespace
}  // namespace tw::hosts
