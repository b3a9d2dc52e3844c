// SPDX-License-Identifier: MIT
// Whole files read: a regular file up to the limit, and, when streams are
// taken, a pipe or a device read to its end or one byte past the limit;
// what is refused leaves nothing read and never blocks on a FIFO's open.
#include "platform/file_reading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "support/replay_runner.h"

namespace tw::platform {
namespace {

TEST(FileReading, ReadsARegularFileAndRefusesTheRest) {
  testing::ReplayDir dir;
  dir.WriteFile("file.bin", std::string(70000, 'x'));
  ASSERT_EQ(mkfifo(dir.PathOf("fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::size_t max_bytes;
    Readable readable;
    int error;
  } cases[] = {
      {dir.PathOf("file.bin"), 70000, Readable::kRegularFileOnly, 0},
      {dir.PathOf("file.bin"), 70000, Readable::kStreamsToo, 0},
      {dir.PathOf("file.bin"), 69999, Readable::kRegularFileOnly, EFBIG},
      {dir.PathOf("file.bin"), 69999, Readable::kStreamsToo, EFBIG},
      {dir.PathOf("fifo"), 10, Readable::kRegularFileOnly, EINVAL},  // no writer: must not wait
      {"/dev/zero", 10, Readable::kRegularFileOnly, EINVAL},
      {"/dev/zero", 10, Readable::kStreamsToo, EFBIG},  // endless: read only past the limit
      {"/dev/null", 10, Readable::kStreamsToo, 0},
      {dir.path(), 10, Readable::kStreamsToo, EISDIR},
      {dir.PathOf("none"), 10, Readable::kStreamsToo, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + ", at most " + std::to_string(c.max_bytes));
    std::vector<uint8_t> bytes{1};
    EXPECT_EQ(ReadWholeFile(c.path, c.max_bytes, bytes, c.readable), c.error);
    EXPECT_EQ(bytes.size(), c.error == 0 && c.path == dir.PathOf("file.bin") ? 70000u : 0u);
  }
}

// A script may come from a FIFO (or a shell's pipe): its writer's bytes, in
// as many reads as they take, up to the end.
TEST(FileReading, AStreamIsReadToItsEnd) {
  testing::ReplayDir dir;
  const std::string fifo = dir.PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string text(200000, 's');
  std::thread writer([&] { dir.WriteFile("fifo", text); });
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(fifo, text.size(), bytes, Readable::kStreamsToo), 0);
  writer.join();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

}  // namespace
}  // namespace tw::platform
