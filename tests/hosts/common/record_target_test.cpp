// SPDX-License-Identifier: MIT
// A recording is created before the run reads its files: it must never name
// one of them, by any path.
#include "hosts/common/record_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/replay_runner.h"

namespace tw::hosts {
namespace {

TEST(RecordTarget, FindsTheReadFileTheRecordingWouldOverwrite) {
  testing::ReplayDir dir;
  dir.WriteFile("scene.raw", "picture");
  dir.WriteFile("other.txt", "");
  ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
  // A hard link is a second name with its own path, so comparing resolved paths alone would miss
  // it.
  ASSERT_EQ(link(dir.PathOf("scene.raw").c_str(), dir.PathOf("hard.raw").c_str()), 0);
  // The link's target is relative and is resolved against the folder the link lies in, not the
  // working directory.
  ASSERT_EQ(symlink("scene.raw", dir.PathOf("soft.raw").c_str()), 0);
  const std::string scene = dir.PathOf("scene.raw");
  const std::string absent = dir.PathOf("absent.raw");
  struct Case {
    std::string record;
    std::vector<std::string> read;
    std::optional<std::string> clash;
  } cases[] = {
      {scene, {scene, "aa.col"}, scene},
      {dir.PathOf("sub/../scene.raw"), {scene}, scene},
      {dir.PathOf("hard.raw"), {scene}, scene},  // the same inode
      {dir.PathOf("soft.raw"), {scene}, scene},
      {scene, {dir.PathOf("soft.raw")}, dir.PathOf("soft.raw")},
      {dir.PathOf("./absent.raw"), {absent}, absent},  // neither exists yet
      {dir.PathOf("sub/../absent.raw"), {absent}, absent},
      {dir.PathOf("other.txt"), {scene, dir.PathOf("aa.col")}, std::nullopt},
      {dir.PathOf("sub/scene.raw"), {scene}, std::nullopt},
      {dir.PathOf("no/such/dir/run.txt"), {scene}, std::nullopt},
  };
  // The answer is the clashing entry of the read list as it was spelled there, not the recording's
  // name: recording to scene.raw while soft.raw is read yields the path of soft.raw. The absent
  // files have no inode to compare, so their match has to come from the path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(FileTheRecordingWouldOverwrite(c.record, c.read), c.clash);
  }
}

TEST(RecordTarget, ARelativeNameMeetsItsAbsoluteForm) {
  testing::ReplayDir dir;
  // With a null buffer getcwd allocates the string itself, hence the free below.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const auto clash = FileTheRecordingWouldOverwrite(dir.PathOf("aa.col"), {"scene.raw", "aa.col"});
  // The working directory belongs to the whole process, so it is put back before the result is
  // checked.
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
  EXPECT_EQ(clash, "aa.col");
}

}  // namespace
}  // namespace tw::hosts
